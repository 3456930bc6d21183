// SPDX-License-Identifier: GPL-3.0-or-later
#include "Typing.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

void typeText(QWidget *widget, const QString &text)
{
    // Each character is its own click with Key_unknown, carried only as the event's text, so any
    // script arrives.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void pasteText(QWidget *widget, const QString &text)
{
    QApplication::clipboard()->setText(text);
    // If the clipboard does not echo the text back, the run stops.
    if (QApplication::clipboard()->text() != text)
        qFatal("the clipboard does not hold the text to paste");
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}
