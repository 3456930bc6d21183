// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SlotControls.h"

const std::array<SlotControls, SlotCount> &slotControls()
{
    // Row i must be the slot whose slotIndex is i, because slotControls(Slot) reads the row at
    // that index. Pnamaz has no link, marker or find dialog: nullptr and -1 mark that.
    static const std::array<SlotControls, SlotCount> table{{
        {Slot::Kolliyat, "Label1", 107, "FindDialog1", "FontDialog1"},
        {Slot::Moghadamat, "Label3", 142, "FindDialog3", "FontDialog2"},
        {Slot::Vajeb, "Label6", 176, "FindDialog5", "FontDialog3"},
        {Slot::Mostahab, "Label4", 210, "FindDialog2", "FontDialog4"},
        {Slot::Namaz, "Label5", 243, "FindDialog4", "FontDialog5"},
        {Slot::Motefar, "Label7", 277, "FindDialog6", "FontDialog6"},
        {Slot::Pnamaz, nullptr, -1, nullptr, "FontDialog7"},
    }};
    return table;
}

const SlotControls &slotControls(Slot slot)
{
    return slotControls()[slotIndex(slot)];
}

std::array<const char *, SlotCount> findDialogNames()
{
    std::array<const char *, SlotCount> names{};
    // Each name is placed by the slot's index, not by the row's position, so Pnamaz's entry stays
    // nullptr.
    for (const SlotControls &row : slotControls())
        names[slotIndex(row.slot)] = row.findDialog;
    return names;
}

std::array<const char *, SlotCount> fontDialogNames()
{
    std::array<const char *, SlotCount> names{};
    // All seven slots have a font dialog, so every entry here is a name.
    for (const SlotControls &row : slotControls())
        names[slotIndex(row.slot)] = row.fontDialog;
    return names;
}
