// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Shortcuts.h"
#include "controls/AutoSizeLabel.h"
#include "controls/Hotspot.h"

#include <QAbstractButton>
#include <QWidget>

namespace Shortcuts {

// Alt with the page keys moves through the questions: the plain page keys,
// Home and End scroll the memos and move in the grids.
const std::vector<Command> &commands()
{
    // Each row names a control by objectName, its keys in portable text and the description the
    // help page shows. install goes through the rows in this order.
    static const std::vector<Command> list{
        {"SpeedButton1", "Alt+PgUp", QStringLiteral("سوال قبلی")},
        {"SpeedButton2", "Alt+PgDown", QStringLiteral("سوال بعدی")},
        {"SpeedButton3", "Alt+Home", QStringLiteral("اولین سوال")},
        {"SpeedButton4", "Alt+End", QStringLiteral("آخرین سوال")},
        {"SpeedButton6", "Ctrl+F", QStringLiteral("جستجو در متن پاسخ")},
        {"SpeedButton8", "Ctrl+Shift+F", QStringLiteral("باز کردن جستجوی پیشرفته")},
        {"SpeedButton5", "Ctrl+Shift+Backspace", QStringLiteral("لغو پالایش عنوان‌ها")},
        {"SpeedButton7", "Ctrl+D", QStringLiteral("انتخاب قلم متن پاسخ")},
        {"SpeedButton9", "Ctrl+Return", QStringLiteral("جستجو (در جستجوی پیشرفته)")},
        {"SpeedButton10", "Ctrl+W", QStringLiteral("بستن جستجوی پیشرفته")},
        {"Shape1", "F1", QStringLiteral("راهنمای برنامه")},
        {"Shape3", "Ctrl+M", QStringLiteral("کوچک کردن پنجره")},
        {"Shape2", "Ctrl+Q", QStringLiteral("بستن برنامه")},
    };
    return list;
}

QKeySequence topicLinkKeys(int fromTop)
{
    // fromTop counts from 0, so the top link, 0, gets Alt+1 and the third, 2, gets Alt+3.
    return QKeySequence(QStringLiteral("Alt+%1").arg(fromTop + 1), QKeySequence::PortableText);
}

namespace {

void give(QWidget *control, const QKeySequence &keys)
{
    // Only these three control types can take keys; a control of any other type is left as it is,
    // without a word.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setShortcut(keys);
    else if (auto *hotspot = qobject_cast<Hotspot *>(control))
        hotspot->setShortcut(keys);
    else if (auto *link = qobject_cast<AutoSizeLabel *>(control))
        link->setShortcut(keys);
}

} // namespace

void install(QWidget *window, const std::vector<QWidget *> &linksFromTop)
{
    // A name the window does not have is skipped, so an edition that lacks a control only loses
    // that key.
    for (const Command &command : commands())
        if (auto *control = window->findChild<QWidget *>(QLatin1String(command.control)))
            give(control, QKeySequence(QString::fromLatin1(command.keys), QKeySequence::PortableText));
    // The digit comes from the link's place in linksFromTop, so the vector's order decides which
    // link gets Alt+1.
    for (std::size_t i = 0; i < linksFromTop.size(); ++i)
        give(linksFromTop[i], topicLinkKeys(int(i)));
}

} // namespace Shortcuts
