// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/AnswerFind.h"
#include "browse/CurrentSlot.h"
#include "browse/ViewSwitcher.h"
#include "controls/DBMemo.h"
#include "controls/DialogPlacement.h"
#include "controls/Dialogs.h"
#include "controls/FindDialog.h"

#include <stdexcept>

namespace {

void showNotFound(QWidget *parent, const QString &text)
{
    Dialogs::show(parent, {QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, QMessageBox::Ok});
}

// Focusing a hidden or disabled control is an error, as the class library has it.
void focus(QWidget *control)
{
    if (!control->isVisibleTo(control->window()) || !control->isEnabled())
        throw std::runtime_error("Cannot focus a disabled or invisible window");
    control->setFocus(Qt::OtherFocusReason);
    control->activateWindow();
}

} // namespace

AnswerFind::AnswerFind(QWidget *window, const ViewSwitcher &views, int &foundPos,
                       const std::array<const char *, SlotCount> &dialogNames)
    : m_views(views),
      m_foundPos(foundPos)
{
    for (Slot slot : topicSlots) {
        auto *dialog = new FindDialog(window);
        dialog->setObjectName(QLatin1String(dialogNames[slotIndex(slot)]));
        m_dialogs[slotIndex(slot)] = dialog;
    }
}

// A dialog opens beside the answer it searches, so that the occurrence it
// selects stays in sight, and clear of the other open dialogs; once open, it
// stays where the user left it.
void AnswerFind::open()
{
    const auto slot = m_views.current(CurrentSlot::filterOrder);
    if (!slot)
        return;
    FindDialog *shown = dialog(*slot);
    if (!shown->isVisible()) {
        QList<QWidget *> others;
        for (FindDialog *other : m_dialogs)
            if (other)
                others << other;
        placeDialogClearOf(shown, m_views.view(*slot).answer, others);
    }
    shown->execute();
}

void AnswerFind::findNext(FindDialog &sender, Slot slot)
{
    auto *memo = static_cast<DBMemo *>(m_views.view(slot).answer);
    const QString wanted = sender.findText();
    const int length = int(wanted.size());
    if (m_foundPos == 0)
        sender.removeOption(FindDialog::FindNext);
    const bool next = sender.options().testFlag(FindDialog::FindNext);

    // Positions are 1-based in the stored answer, where a CR LF counts as two.
    const QString answer = memo->storedText();
    const int start = next ? m_foundPos + length : 1;
    const QString searched = start <= answer.size() ? answer.mid(start - 1) : QString();
    m_foundPos = wanted.isEmpty() ? 0 : int(searched.indexOf(wanted, 0, Qt::CaseSensitive)) + 1;

    if (m_foundPos == 0) {
        const QString quoted = QLatin1Char('"') + wanted + QLatin1Char('"');
        showNotFound(&sender, next ? QStringLiteral("There are no further occurences of %1 in Memo1.").arg(quoted) : QStringLiteral("Could not find %1 in Memo1.").arg(quoted));
        return;
    }
    m_foundPos += start - 1;
    memo->selectStored(m_foundPos - 1, length);
    focus(memo);
}
