// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/AnswerFont.h"
#include "browse/CurrentSlot.h"
#include "browse/ViewSwitcher.h"
#include "controls/FontDialog.h"

#include <QGuiApplication>
#include <QWidget>

namespace {

Dialogs::FontChoice startingFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return {font, QGuiApplication::palette().color(QPalette::WindowText)};
}

// Points to pixels at the screen's density, rounded (8 points: 11 pixels at 96 dpi).
int pixelsOf(int points, const QWidget *widget)
{
    return qRound(points * widget->logicalDpiY() / 72.0);
}

// Name, size, colour and style; the rest of the memo's font (its fallback to
// faces that carry Persian, the right-to-left text) stays as it was.
void showInFont(QWidget *memo, const Dialogs::FontChoice &choice)
{
    QFont font = memo->font();
    font.setFamily(choice.font.family());
    font.setPixelSize(pixelsOf(choice.font.pointSize(), memo));
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Text, choice.colour);
    palette.setColor(QPalette::WindowText, choice.colour);
    memo->setPalette(palette);
    font.setBold(choice.font.bold());
    font.setItalic(choice.font.italic());
    font.setUnderline(choice.font.underline());
    font.setStrikeOut(choice.font.strikeOut());
    memo->setFont(font);
}

} // namespace

AnswerFont::AnswerFont(QWidget *window, const ViewSwitcher &views,
                       const std::array<const char *, SlotCount> &dialogNames)
    : m_window(window),
      m_views(views)
{
    for (const SlotInfo &info : slotTable()) {
        auto *dialog = new FontDialog(startingFont(), window);
        dialog->setObjectName(QLatin1String(dialogNames[slotIndex(info.slot)]));
        m_dialogs[slotIndex(info.slot)] = dialog;
    }
}

// The modal dialog keeps the view as it is, so a cancel leaves no other slot
// to try: it changes nothing.
void AnswerFont::choose()
{
    const auto slot = m_views.current(CurrentSlot::fontOrder);
    if (!slot)
        return;
    FontDialog *dialog = this->dialog(*slot);
    if (dialog->execute(m_window))
        showInFont(m_views.view(*slot).answer, dialog->font());
}
