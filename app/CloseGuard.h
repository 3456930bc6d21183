// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ContentData;
class QWidget;

// Closing the window writes what was typed into every slot, as a move writes
// it. When a write is refused the window stays open once, the refusal shown in
// the error box and the record still in editing; the next close ends the
// program whatever happens, trying the writes again without a word.
class CloseGuard
{
public:
    explicit CloseGuard(ContentData &content) : m_content(content) {}

    // True when the window may close now.
    bool mayClose(QWidget *window);

private:
    ContentData &m_content;
    bool m_refusedOnce = false;
};
