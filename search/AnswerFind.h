// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/SlotTable.h"

#include <array>

class FindDialog;
class ViewSwitcher;
class QWidget;

// Find in the answer text. Each topic slot has a find dialog of its own,
// bound to that slot's answer memo; all of them share one search position,
// the 1-based position in the stored answer of the last occurrence found
// (0: none), which the window holds.
class AnswerFind
{
public:
    // Creates the six find dialogs as the window's own, with the names given in
    // slot order (nullptr: the slot has none).
    AnswerFind(QWidget *window, const ViewSwitcher &views, int &foundPos,
               const std::array<const char *, SlotCount> &dialogNames);

    FindDialog *dialog(Slot slot) const { return m_dialogs[slotIndex(slot)]; }

    // Shows the current topic slot's find dialog; nothing in the search view.
    void open();
    // One find-next press of `sender`, searching the answer memo of `slot`.
    // Throws when the occurrence is found in a memo that cannot take the focus.
    void findNext(FindDialog &sender, Slot slot);

private:
    const ViewSwitcher &m_views;
    int &m_foundPos;
    std::array<FindDialog *, SlotCount> m_dialogs{};
};
