// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Gives each control an object name, by which it can be looked up with findChild.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

FindDialog::FindDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("جستجو در متن"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(false);

    // Captions carry no mnemonics: Qt draws the underlined letter apart, which breaks Persian joining.
    auto *label = new QLabel(QStringLiteral("متن مورد جستجو:"), this);
    m_findBox = named(new QLineEdit(this), "findText");
    // The same maxFindLength limit is exposed to callers as a public constant.
    m_findBox->setMaxLength(maxFindLength);
    m_findBox->setAccessibleName(QStringLiteral("متن مورد جستجو"));
    // Makes the label a buddy: its shortcut focus goes to the find box.
    label->setBuddy(m_findBox);

    m_matchCase = named(new QCheckBox(QStringLiteral("حساس به کوچکی و بزرگی حروف"), this), "matchCase");
    m_wholeWord = named(new QCheckBox(QStringLiteral("فقط کلمه کامل"), this), "wholeWord");

    auto *direction = named(new QGroupBox(QStringLiteral("جهت"), this), "direction");
    auto *up = named(new QRadioButton(QStringLiteral("به بالا"), direction), "up");
    m_down = named(new QRadioButton(QStringLiteral("به پایین"), direction), "down");
    // Starts checked, which matches the Down flag that m_options holds before the first press.
    m_down->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(up);
    directionLayout->addWidget(m_down);

    m_findNext = named(new QPushButton(QStringLiteral("جستجوی بعدی"), this), "findNext");
    m_findNext->setDefault(true);
    // Enabled by the textChanged connection below once the box holds text.
    m_findNext->setEnabled(false);
    auto *close = named(new QPushButton(QStringLiteral("بستن"), this), "close");
    // Not auto-default, so Return in the dialog keeps pressing find-next.
    close->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_findBox, 0, 1);
    grid->addWidget(m_matchCase, 1, 0, 1, 2);
    grid->addWidget(m_wholeWord, 2, 0, 1, 2);
    grid->addWidget(direction, 3, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(close);
    buttons->addStretch();
    // The button column spans the four rows of the grid, in column 2.
    grid->addLayout(buttons, 0, 2, 4, 1);

    // As in the system's own find dialog: nothing to find, nothing to press.
    connect(m_findBox, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_findNext->setEnabled(!text.isEmpty()); });
    connect(m_findNext, &QPushButton::clicked, this, &FindDialog::findNextPressed);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void FindDialog::execute()
{
    // show() alone leaves an already open dialog where it is; raise and activateWindow bring it
    // forward.
    show();
    raise();
    activateWindow();
    // The text is selected here as well, so typing replaces the previous search.
    m_findBox->setFocus(Qt::OtherFocusReason);
    m_findBox->selectAll();
}

QString FindDialog::findText() const
{
    return m_findBox->text();
}

void FindDialog::findNextPressed()
{
    // Assigning FindNext alone clears flags that removeOption or an earlier press left behind;
    // each flag is then set from its control.
    m_options = FindNext;
    m_options.setFlag(Down, m_down->isChecked());
    m_options.setFlag(MatchCase, m_matchCase->isChecked());
    m_options.setFlag(WholeWord, m_wholeWord->isChecked());
    // The dialog passes itself, so the listener reads findText() and options() from it.
    emit findRequested(this);
}
