// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/Dialogs.h"

#include <QList>
#include <QMessageBox>
#include <functional>
#include <optional>

// Records every message box and font dialog the program shows and answers
// it, in place of a person. Boxes are answered with `answer` (OK by default),
// font dialogs by `fontAnswer` (cancelled when there is none).
class DialogRecorder
{
public:
    DialogRecorder();
    ~DialogRecorder();

    QList<Dialogs::Box> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Ok;

    using FontAnswer = std::function<std::optional<Dialogs::FontChoice>(const Dialogs::FontChoice &offered)>;
    QList<Dialogs::FontChoice> fontsOffered;
    FontAnswer fontAnswer;

    QStringList texts() const;
    void clear() { boxes.clear(); }
};
