// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"
#include "app/WindowLayout.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QScreen>
#include <QWidget>

void prepareApplication()
{
    // The layout names Windows fonts; these installed faces carry Persian. The
    // UI cuts come first: their lines are as tall as the layout's fonts, where
    // the plain cuts' are half as tall again and would overflow every row.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans Arabic"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("B Badr"),
                               {QStringLiteral("Noto Naskh Arabic UI"), QStringLiteral("Noto Naskh Arabic"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")});

    // No application display name: Qt would append it to every window's and
    // box's title, and each carries exactly its own.
    QApplication::setWindowIcon(QIcon(Layout::programIcon));
    QApplication::setLayoutDirection(Qt::RightToLeft);
}

void showCentred(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->activateWindow();
}
