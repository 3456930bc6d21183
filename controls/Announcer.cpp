// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Announcer.h"

Announcer::Announcer(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

// Screen readers speak a notification when it appears, not when its text
// changes while it stands: each message shows it again.
void Announcer::announce(const QString &message)
{
    if (message.isEmpty())
        return; // an empty result has no title to tell
    setAccessibleName(message);
    hide();
    show();
}
