// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/SlotTable.h"

#include <array>

class FontDialog;
class ViewSwitcher;
class QWidget;

// The font of the answer text, chosen per slot through the slot's own font
// dialog and kept for the life of the program. Only the answer memo changes;
// its question, footnotes, title and grid keep their fonts.
class AnswerFont
{
public:
    // Creates the seven font dialogs as the window's own, with the names given
    // in slot order, each starting from MS Sans Serif, 8 points, regular, in
    // the window-text colour.
    AnswerFont(QWidget *window, const ViewSwitcher &views, const std::array<const char *, SlotCount> &dialogNames);

    FontDialog *dialog(Slot slot) const { return m_dialogs[slotIndex(slot)]; }

    // Runs the current slot's font dialog; a confirmed choice goes to its answer memo.
    void choose();

private:
    QWidget *m_window;
    const ViewSwitcher &m_views;
    std::array<FontDialog *, SlotCount> m_dialogs{};
};
