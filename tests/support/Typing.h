// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// Types text into a widget key by key, as a keyboard with any layout would
// (QTest::keyClicks knows Latin-1 keys only).
void typeText(QWidget *widget, const QString &text);

// Pastes text into a widget with Ctrl+V, as a user pasting from the clipboard.
void pasteText(QWidget *widget, const QString &text);
