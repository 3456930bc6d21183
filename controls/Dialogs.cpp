// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Dialogs.h"

#include "controls/FontChooser.h"

#include <QPushButton>

namespace Dialogs {
namespace {

// Function-local statics, made on first use; while one holds a handler, it answers in place of a
// real dialog.
BoxHandler &boxHandler()
{
    static BoxHandler handler;
    return handler;
}

FontHandler &fontHandler()
{
    static FontHandler handler;
    return handler;
}

QMessageBox::StandardButton realBox(QWidget *parent, const Box &box)
{
    QMessageBox message(box.icon, box.title, box.text, box.buttons, parent);
    message.setObjectName(QStringLiteral("messageBox"));
    if (box.defaultButton != QMessageBox::NoButton)
        message.setDefaultButton(box.defaultButton);
    // A box reads the way its text does: the English ones left to right in the
    // mirrored window, a message in Persian right to left.
    message.setLayoutDirection(box.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // The button chosen comes back from exec().
    return QMessageBox::StandardButton(message.exec());
}

} // namespace

QMessageBox::StandardButton show(QWidget *parent, const Box &box)
{
    if (boxHandler())
        return boxHandler()(parent, box);
    return realBox(parent, box);
}

std::optional<FontChoice> chooseFont(QWidget *parent, const FontChoice &initial)
{
    if (fontHandler())
        return fontHandler()(parent, initial);
    FontChooser chooser(initial, parent);
    // Cancelling the chooser gives no choice.
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.choice();
}

// Setting an empty handler brings the real dialogs back.
void setBoxHandler(BoxHandler handler) { boxHandler() = std::move(handler); }
void setFontHandler(FontHandler handler) { fontHandler() = std::move(handler); }

QString errorText(const QString &message)
{
    // A period is added when the last character's code is above '.', as for letters and digits:
    // "Not found" gives "Not found.", while "Done." and "Failed!" stay as they are.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showError(QWidget *parent, const QString &message)
{
    show(parent, {QMessageBox::Critical, applicationTitle(), errorText(message), QMessageBox::Ok, QMessageBox::Ok});
}

bool confirmDelete(QWidget *parent)
{
    // Cancel is the default button, so Enter does not delete; only Ok gives true.
    return show(parent, {QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Delete record?"), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel})
        == QMessageBox::Ok;
}

} // namespace Dialogs
