// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Says a short message through the screen reader, once for each message: a
// notification without a face that is shown anew with every message. Sighted
// users see the same fact on the window itself (the record count).
class Announcer : public QWidget
{
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &message);
};
