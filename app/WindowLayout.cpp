// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowLayout.h"

#include <stdexcept>

namespace Layout {

// The left edge and width are fixed. The top and the height come from the edition.
QRect titleText(const EditionProfile &edition)
{
    return {288, edition.titleTop, 217, edition.titleHeight};
}

QRect titleGrid(const EditionProfile &edition)
{
    // Placed like titleText: a fixed x and width, with the top and height from the edition.
    return {656, edition.gridTop, 169, edition.gridHeight};
}

// Table order is creation order. Image1 comes first, so every later sibling paints over it, and
// each row's followers are made right after it. Unnamed trailing fields keep their defaults: no
// background, shown, arrow cursor, tab -1, no picture.
std::vector<ControlItem> windowControls(const EditionProfile &e)
{
    using K = ControlKind;
    // The caption font of most flat buttons. SpeedButton5 and SpeedButton8 set their own.
    const FontStyle button{"Tahoma", 12, maroon};
    // Parents come before their children: Panel1 before Image3, ebarat and GroupBox1, and
    // GroupBox1 before its two buttons and two radio buttons. Otherwise m_parents.at() would
    // throw. Edit1 and ebarat both take tab position 0, but under different parents.
    return {
        {"Image1", K::Picture, nullptr, {0, 0, 865, 682}, {}, {}, 0, false, false, -1, e.backgroundResource},
        {"Image4", K::Picture, nullptr, {736, 0, 129, e.headerHeight}, {}, {}, 0, false, false, -1, ":/assets/header.jpg"},
        {"Image2", K::Picture, nullptr, {658, 277, 165, 28}, {}, {}, 0, false, false, -1, ":/assets/marker.jpg"},
        {"Label2", K::Label, nullptr, {539, 116, 43, 18}, QStringLiteral("موضوع"), {"Tahoma", 15, darkGreen}},
        {"Label8", K::Label, nullptr, {713, 406, 122, 13}, QStringLiteral("تعداد رکورد هاي يافت شده"), {"Tahoma", 11, darkGreen}, 0, true},
        {"Label9", K::Label, nullptr, {677, 403, 4, 14}, {}, {}},
        {"SpeedButton1", K::FlatButton, nullptr, {346, 611, 97, 28}, QStringLiteral("سوال قبلي"), button, 0, false, true, -1, ":/assets/previous.bmp"},
        {"SpeedButton2", K::FlatButton, nullptr, {448, 611, 97, 28}, QStringLiteral("سوال بعدي"), button, 0, false, true, -1, ":/assets/next.bmp"},
        {"SpeedButton3", K::FlatButton, nullptr, {244, 611, 97, 28}, QStringLiteral("اولين سوال"), button, 0, false, true, -1, ":/assets/first.bmp"},
        {"SpeedButton4", K::FlatButton, nullptr, {142, 611, 97, 28}, QStringLiteral("آخرين سوال"), button, 0, false, true, -1, ":/assets/last.bmp"},
        {"SpeedButton6", K::FlatButton, nullptr, {763, 424, 89, 31}, QStringLiteral("جستجو در متن"), button, 0, false, true},
        {"SpeedButton5", K::FlatButton, nullptr, {664, 373, 35, 22}, QStringLiteral("لغو "), {"Tahoma", 12, red}, 0, false, true},
        {"SpeedButton7", K::FlatButton, nullptr, {40, 611, 97, 28}, QStringLiteral("تنظيمات"), button, 0, false, true, -1, ":/assets/settings.bmp"},
        {"SpeedButton8", K::FlatButton, nullptr, {632, 424, 121, 31}, QStringLiteral("جستجوي پيشرفته"), {"Tahoma", 11, maroon}, 0, false, false, -1, ":/assets/advanced.bmp"},
        {"Shape1", K::Hotspot, nullptr, {e.shape1Left, 656, e.shape1Width, 25}, {}, {}, 0, false, true},
        {"Shape2", K::Hotspot, nullptr, {826, 15, 17, 17}, {}, {}, 0, false, true},
        {"Shape3", K::Hotspot, nullptr, {800, 16, 17, 17}, {}, {}, 0, false, true},
        {"Shape4", K::Hotspot, nullptr, {20, 1, 137, 128}, {}, {}, 0, false, true},
        {"Edit1", K::EditBox, nullptr, {704, 376, 106, 19}, QStringLiteral("جستجو...."), {"Tahoma", 13, olive}, editColour, false, false, 0},
        {"Panel1", K::Panel, nullptr, {610, 315, 255, 368}, {}, {}, 0, true, false, 25},
        {"Image3", K::Picture, "Panel1", {0, 0, 255, 368}, {}, {}, 0, false, false, -1, ":/assets/searchpanel.jpg"},
        {"GroupBox1", K::GroupBox, "Panel1", {40, 96, 193, 89}, QStringLiteral("  تنظيمات   "), {}, memoColour, false, false, 2},
        {"SpeedButton9", K::Button, "GroupBox1", {120, 62, 49, 22}, QStringLiteral("جستجو"), {}},
        {"SpeedButton10", K::Button, "GroupBox1", {32, 62, 57, 22}, QStringLiteral("لغو"), {}},
        {"RadioButton1", K::RadioButton, "GroupBox1", {72, 16, 113, 17}, QStringLiteral("جستجو در پرسش"), {}, 0, false, false, 0},
        {"RadioButton2", K::RadioButton, "GroupBox1", {72, 40, 113, 17}, QStringLiteral("جستجو در پاسخ"), {}, 0, false, false, 1},
        {"ebarat", K::EditBox, "Panel1", {56, 61, 143, 22}, QStringLiteral("جستجو"), {"Tahoma", 12, olive}, editColour, false, false, 0},
    };
}

const std::vector<Follower> &followers()
{
    using enum ViewPart;
    // Several rows may follow one control, and they are made in row order. The Pnamaz footnote is
    // made before its answer, yet tab positions 27 and 28 put the answer first. The Links and
    // Title rows carry no tab position.
    static const std::vector<Follower> rows{
        {"Label2", Links, Slot::Kolliyat},
        {"Label2", Title, Slot::Kolliyat},
        {"SpeedButton7", Title, Slot::Moghadamat},
        {"SpeedButton7", Title, Slot::Vajeb},
        {"SpeedButton7", Title, Slot::Mostahab},
        {"SpeedButton7", Title, Slot::Namaz},
        {"SpeedButton7", Title, Slot::Motefar},
        {"SpeedButton8", Title, Slot::Pnamaz},
        {"Shape4", Grid, Slot::Kolliyat, 1},
        {"Shape4", Question, Slot::Kolliyat, 2},
        {"Shape4", Answer, Slot::Kolliyat, 3},
        {"Shape4", Footnote, Slot::Kolliyat, 4},
        {"Edit1", Question, Slot::Moghadamat, 5},
        {"Edit1", Answer, Slot::Moghadamat, 6},
        {"Edit1", Footnote, Slot::Moghadamat, 7},
        {"Edit1", Grid, Slot::Moghadamat, 8},
        {"Edit1", Question, Slot::Vajeb, 9},
        {"Edit1", Answer, Slot::Vajeb, 10},
        {"Edit1", Footnote, Slot::Vajeb, 11},
        {"Edit1", Grid, Slot::Vajeb, 12},
        {"Edit1", Question, Slot::Mostahab, 13},
        {"Edit1", Answer, Slot::Mostahab, 14},
        {"Edit1", Footnote, Slot::Mostahab, 15},
        {"Edit1", Grid, Slot::Mostahab, 16},
        {"Edit1", Question, Slot::Namaz, 17},
        {"Edit1", Answer, Slot::Namaz, 18},
        {"Edit1", Footnote, Slot::Namaz, 19},
        {"Edit1", Grid, Slot::Namaz, 20},
        {"Edit1", Question, Slot::Motefar, 21},
        {"Edit1", Answer, Slot::Motefar, 22},
        {"Edit1", Footnote, Slot::Motefar, 23},
        {"Edit1", Grid, Slot::Motefar, 24},
        {"Image3", Grid, Slot::Pnamaz, 1, "Panel1"},
        // The search slot's memos follow the panel's last control.
        {"ebarat", Question, Slot::Pnamaz, 26},
        {"ebarat", Footnote, Slot::Pnamaz, 28},
        {"ebarat", Answer, Slot::Pnamaz, 27},
    };
    // The table is built once and shared by every caller.
    return rows;
}

const ControlItem &control(const std::vector<ControlItem> &controls, const char *name)
{
    // A linear search by name that returns the first match.
    for (const ControlItem &item : controls)
        if (qstrcmp(item.name, name) == 0)
            return item;
    // A missing name throws std::out_of_range, and the message carries that name.
    throw std::out_of_range(std::string("no control ") + name);
}

} // namespace Layout
