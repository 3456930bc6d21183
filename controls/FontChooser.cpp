// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FontChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The colour list of the effects group, as the system's font dialog offers it.
struct NamedColour {
    // Taken as opaque when turned into a QColor.
    QRgb rgb;
    const char *name;
};
// Each entry gives a combo item with its swatch, name and the colour as item data.
const NamedColour colourList[] = {
    {0x000000, "سیاه"},
    {0x800000, "زرشکی"},
    {0x008000, "سبز"},
    {0x808000, "زیتونی"},
    {0x000080, "سرمه‌ای"},
    {0x800080, "ارغوانی"},
    {0x008080, "سبزآبی"},
    {0x808080, "خاکستری"},
    {0xC0C0C0, "نقره‌ای"},
    {0xFF0000, "قرمز"},
    {0x00FF00, "سبز روشن"},
    {0xFFFF00, "زرد"},
    {0x0000FF, "آبی"},
    {0xFF00FF, "سرخابی"},
    {0x00FFFF, "فیروزه‌ای"},
    {0xFFFFFF, "سفید"},
};

// Regular, italic, bold, bold italic: the order of the system's style list.
const char *const styleNames[] = {"معمولی", "کج", "پررنگ", "پررنگ کج"};

// A 24x12 filled rectangle as the item's icon.
QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(24, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Sets an object name for findChild and the name read by screen readers.
template <typename T>
T *named(T *widget, const char *name, const QString &spoken)
{
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(spoken);
    return widget;
}

} // namespace

// The initial colour is kept apart, so choice() can return it when the user never picks from the
// list.
FontChooser::FontChooser(const Dialogs::FontChoice &initial, QWidget *parent)
    : QDialog(parent),
      m_initialColour(initial.colour)
{
    setObjectName(QStringLiteral("fontChooser"));
    setWindowTitle(QStringLiteral("قلم"));
    setLayoutDirection(Qt::RightToLeft);

    // Captions carry no mnemonics: Qt draws the underlined letter apart, which breaks Persian joining.
    m_family = named(new QComboBox(this), "family", QStringLiteral("نام قلم"));
    m_style = named(new QComboBox(this), "style", QStringLiteral("سبک"));
    m_size = named(new QSpinBox(this), "size", QStringLiteral("اندازه"));
    m_underline = named(new QCheckBox(QStringLiteral("زیرخط"), this), "underline", QString());
    m_strikeOut = named(new QCheckBox(QStringLiteral("خط‌خورده"), this), "strikeOut", QString());
    m_colour = named(new QComboBox(this), "colour", QStringLiteral("رنگ"));
    m_sample = named(new QLabel(QStringLiteral("نمونهٔ متن پاسخ AaBb"), this), "sample", QStringLiteral("نمونه"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(260, 60);

    const QFont &font = initial.font;
    fillFamilies(font.family());
    for (const char *name : styleNames)
        m_style->addItem(QString::fromUtf8(name));
    // Bold adds 2 and italic adds 1, matching styleNames: bold italic gives 3.
    m_style->setCurrentIndex((font.bold() ? 2 : 0) + (font.italic() ? 1 : 0));
    m_size->setRange(1, 999);
    // A font sized in pixels has pointSize -1, so the size QFontInfo resolves is shown instead.
    m_size->setValue(font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize());
    m_underline->setChecked(font.underline());
    m_strikeOut->setChecked(font.strikeOut());
    fillColours(initial.colour);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("نام قلم:"), m_family);
    form->addRow(QStringLiteral("سبک:"), m_style);
    form->addRow(QStringLiteral("اندازه:"), m_size);
    auto *effects = new QGroupBox(QStringLiteral("جلوه‌ها"), this);
    auto *effectsForm = new QFormLayout(effects);
    effectsForm->addRow(m_underline);
    effectsForm->addRow(m_strikeOut);
    effectsForm->addRow(QStringLiteral("رنگ:"), m_colour);
    auto *sampleBox = new QGroupBox(QStringLiteral("نمونه"), this);
    (new QVBoxLayout(sampleBox))->addWidget(m_sample);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("تأیید"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("انصراف"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(effects);
    layout->addWidget(sampleBox);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // activated fires only on a user choice, not on setCurrentIndex, so only a pick by the user
    // sets the flag, even a pick of the entry already shown.
    connect(m_colour, &QComboBox::activated, this, [this] { m_colourPicked = true; });
    for (QComboBox *box : {m_family, m_style, m_colour})
        connect(box, &QComboBox::currentIndexChanged, this, &FontChooser::showSample);
    connect(m_size, &QSpinBox::valueChanged, this, &FontChooser::showSample);
    for (QCheckBox *box : {m_underline, m_strikeOut})
        connect(box, &QCheckBox::toggled, this, &FontChooser::showSample);
    // Draws the sample once for the initial settings; the connections above only react to later
    // changes.
    showSample();
}

void FontChooser::fillFamilies(const QString &initial)
{
    // Private system families are left out of the list.
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families << family;
    // A name that is not installed is added and the list sorted again, so it appears in
    // alphabetical place.
    if (!families.contains(initial, Qt::CaseInsensitive)) {
        families << initial;
        families.sort(Qt::CaseInsensitive);
    }
    m_family->addItems(families);
    // indexOf compares case-sensitively, so a name that differs only in case from a listed family
    // is not found here, and setCurrentText is tried next.
    m_family->setCurrentIndex(int(families.indexOf(initial)));
    if (m_family->currentIndex() < 0)
        m_family->setCurrentText(initial);
}

void FontChooser::fillColours(const QColor &initial)
{
    for (const NamedColour &entry : colourList)
        m_colour->addItem(swatch(QColor(entry.rgb)), QString::fromUtf8(entry.name), QColor(entry.rgb));
    // When the initial colour is not in the list, it is inserted first as its own entry and
    // chosen.
    int index = m_colour->findData(initial);
    if (index < 0) {
        m_colour->insertItem(0, swatch(initial), QStringLiteral("رنگ کنونی"), initial);
        index = 0;
    }
    m_colour->setCurrentIndex(index);
}

Dialogs::FontChoice FontChooser::choice() const
{
    QFont font(m_family->currentText());
    font.setPointSize(m_size->value());
    // Inverse of the mapping in the constructor: index 3 gives italic (3 % 2 == 1) and bold (3 >=
    // 2).
    font.setItalic(m_style->currentIndex() % 2 == 1);
    font.setBold(m_style->currentIndex() >= 2);
    font.setUnderline(m_underline->isChecked());
    font.setStrikeOut(m_strikeOut->isChecked());
    return {font, m_colourPicked ? m_colour->currentData().value<QColor>() : m_initialColour};
}

void FontChooser::showSample()
{
    const Dialogs::FontChoice shown = choice();
    m_sample->setFont(shown.font);
    QPalette palette = m_sample->palette();
    // The sample follows the colour combo at once; only choice() waits for a pick by the user.
    palette.setColor(QPalette::WindowText, m_colour->currentData().value<QColor>());
    m_sample->setPalette(palette);
}
