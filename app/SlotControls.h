// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/SlotTable.h"

#include <array>

class FindDialog;

// What the window adds to each slot: the controls that reach it and where
// its topic marker stands. The data layer's slot table knows none of this.
struct SlotControls {
    Slot slot;
    const char *link;       // topic link label; its click is <link>Click; nullptr for pnamaz
    int markerTop;          // topic marker top, -1 for pnamaz
    const char *findDialog; // its find is <findDialog>Find; nullptr for pnamaz
    const char *fontDialog;
};

const std::array<SlotControls, SlotCount> &slotControls();
const SlotControls &slotControls(Slot slot);
constexpr int markerLeft = 658;

// The find and font dialogs' names in slot order, as the commands take them.
std::array<const char *, SlotCount> findDialogNames();
std::array<const char *, SlotCount> fontDialogNames();
