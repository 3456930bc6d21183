// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogRecorder.h"

DialogRecorder::DialogRecorder()
{
    // Both handlers capture `this`, so they are valid only while the recorder lives.
    Dialogs::setBoxHandler([this](QWidget *, const Dialogs::Box &box) {
        boxes.append(box);
        return answer;
    });
    Dialogs::setFontHandler([this](QWidget *, const Dialogs::FontChoice &offered) {
        fontsOffered.append(offered);
        return fontAnswer ? fontAnswer(offered) : std::nullopt;
    });
}

DialogRecorder::~DialogRecorder()
{
    // Both handlers are replaced with empty functions, so no lambda holding `this` stays installed
    // after the recorder is gone.
    Dialogs::setBoxHandler({});
    Dialogs::setFontHandler({});
}

QStringList DialogRecorder::texts() const
{
    QStringList result;
    for (const Dialogs::Box &box : boxes)
        result << box.text;
    return result;
}
