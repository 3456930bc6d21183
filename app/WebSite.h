// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// The address the logo and the plaque at the bottom of the window open: the
// program's own help page, installed with it, shown by the desktop's browser.
// An empty address when the page is not installed.
QUrl helpPageAddress();

// The text painted on the plaque at the bottom of every background.
inline const QString helpPageCaption = QStringLiteral("راهنمای برنامه");
