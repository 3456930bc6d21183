// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

class QWidget;

// The keys that press the window's command buttons, hotspots and topic links:
// the one list that the window, the help page and the manual are made from.
// None of them is a key the filter box, the memos or the title grids use
// themselves.
namespace Shortcuts {

struct Command {
    const char *control; // objectName of the button, hotspot or link
    const char *keys;    // QKeySequence::PortableText
    QString what;        // what it does, for the help page
};

const std::vector<Command> &commands();

// The topic links take Alt+1, Alt+2 and so on, from the top link down.
QKeySequence topicLinkKeys(int fromTop);

// Gives every control of the list that `window` has its keys, and the
// topic links theirs in the order `linksFromTop` names them.
void install(QWidget *window, const std::vector<QWidget *> &linksFromTop);

} // namespace Shortcuts
