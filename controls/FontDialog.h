// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/Dialogs.h"

#include <QObject>

class QWidget;

// A font dialog as a component of the window: it holds its own font, starts
// each run from it and keeps the last confirmed choice. Runs go through
// Dialogs::chooseFont.
class FontDialog : public QObject
{
    Q_OBJECT
public:
    FontDialog(const Dialogs::FontChoice &font, QObject *owner);

    const Dialogs::FontChoice &font() const { return m_font; }
    // Runs the dialog modally over `parent`; true when the user confirmed.
    bool execute(QWidget *parent);

private:
    Dialogs::FontChoice m_font;
};
