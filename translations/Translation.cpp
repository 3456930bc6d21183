// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace Translation {

namespace {

// Loads one catalogue for the locale's languages and installs it; nothing
// when there is none for them.
QTranslator *installed(const QLocale &locale, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace

bool install()
{
    static QPointer<QTranslator> ours, qts;
    delete ours; // a translator takes itself out of the application
    delete qts;

    ours = installed(QLocale(), QStringLiteral("ostravel"), QStringLiteral(":/translations"));
    // Qt's own texts (the buttons of every box, the font dialog) in the
    // language ours were found in, not in one earlier in the reader's list
    // that we lack: a box's text and its buttons speak the same language.
    if (ours)
        qts = installed(QLocale(ours->language()), QStringLiteral("qtbase"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return ours;
}

} // namespace Translation
