// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FontDialog.h"

FontDialog::FontDialog(const Dialogs::FontChoice &font, QObject *owner) : QObject(owner),
                                                                          m_font(font)
{
}

bool FontDialog::execute(QWidget *parent)
{
    // m_font changes only on confirmation, so a cancel keeps the last confirmed choice as the next
    // run's start.
    const auto chosen = Dialogs::chooseFont(parent, m_font);
    if (chosen)
        m_font = *chosen;
    return chosen.has_value();
}
