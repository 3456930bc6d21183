// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

// An error of the data layer. Commands let it end the running handler; the
// window shows its message in the application's error box.
//
// Its messages are made in the reader's language where they are raised, with
// DataError::tr: whole sentences with %1 for what varies, so a translation
// can put the parts in its own order.
class DataError : public std::runtime_error
{
    Q_DECLARE_TR_FUNCTIONS(DataError)
public:
    explicit DataError(const QString &message)
        : std::runtime_error(message.toStdString()),
          m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
