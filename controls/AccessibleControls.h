// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tells screen readers what the data-aware controls show: a title text is
// static text named and valued by its field's text (unless the window gave it
// an accessible name), described by its accessible description. A memo reads
// its text as the user reads it (see MemoAccessible); the grid is served by
// Qt's own interface for table views. Call once, at start-up.
void installDataAwareAccessibility();
