// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowBuilder.h"
#include "app/SlotControls.h"
#include "app/WindowLayout.h"
#include "content/ContentData.h"
#include "controls/Accessibility.h"
#include "controls/AccessibleControls.h"
#include "controls/AutoSizeLabel.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "controls/EditBox.h"
#include "controls/FlatButton.h"
#include "controls/GroupBox.h"
#include "controls/Hotspot.h"
#include "controls/Picture.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <map>
#include <string>

namespace {

// Names a screen reader speaks for controls that have no caption of their own.
const std::map<std::string, QString> &spokenNames()
{
    // Built once, on the first call. A control named here gets this spoken name in control()
    // whatever its caption, so the caption rule below never applies to it.
    static const std::map<std::string, QString> names{
        {"Image1", QStringLiteral("تصویر زمینه")},
        {"Image4", QStringLiteral("سربرگ")},
        {"Image2", QStringLiteral("نشانگر موضوع")},
        {"Image3", QStringLiteral("زمینه جستجوی پیشرفته")},
        {"Shape1", QStringLiteral("راهنمای برنامه")},
        {"Shape2", QStringLiteral("بستن")},
        {"Shape3", QStringLiteral("کوچک کردن")},
        {"Shape4", QStringLiteral("راهنمای برنامه")},
        {"Edit1", QStringLiteral("جستجو")},
        {"ebarat", QStringLiteral("عبارت جستجو")},
        {"Panel1", QStringLiteral("جستجوی پیشرفته")},
    };
    return names;
}

// Descriptions of controls whose name is the text they show.
const std::map<std::string, QString> &spokenDescriptions()
{
    // Looked up in control() apart from the names map, so a control could get both a name and a
    // description. Label9 shows a number, so the description says what that number counts.
    static const std::map<std::string, QString> descriptions{
        {"Label9", QStringLiteral("تعداد رکورد هاي يافت شده")},
    };
    return descriptions;
}

// The four topic-view parts are spoken by these. The title text gets its text as a description,
// because its shown text is its name; the three memos get theirs as accessible names.
const QString spokenTitle = QStringLiteral("عنوان");
const QString spokenQuestion = QStringLiteral("پرسش");
const QString spokenAnswer = QStringLiteral("پاسخ");
const QString spokenFootnote = QStringLiteral("منابع");

bool is(const char *a, const char *b) { return qstrcmp(a, b) == 0; }

// The object name is the prefix followed by the slot's suffix from slotInfo. The bench finds
// "DBkolliyat" and "Memopokolliyat", which are names made this way.
QString viewName(const char *prefix, Slot slot)
{
    return QLatin1String(prefix) + QLatin1String(slotInfo(slot).suffix);
}

// Sets all three text roles, so labels, edits and buttons all take the colour. The palette is
// copied and handed back whole, so every other role keeps its value.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, colour);
    widget->setPalette(palette);
}

// Base colours text views and edits, and Window colours frames and labels. Without
// autoFillBackground a plain widget would not paint its Window role, and the face would stay
// see-through.
void setFaceColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The size is set in pixels, not points, so text keeps the layout's fixed proportions.
QFont fontOf(const FontStyle &style)
{
    QFont font{QString::fromLatin1(style.family)};
    font.setPixelSize(style.pixelHeight);
    return font;
}

// A font without a family is the window's, inherited.
void applyFont(QWidget *widget, const FontStyle &style)
{
    // With no family, both the font and the text colour stay inherited from the parent.
    if (!style.family)
        return;
    widget->setFont(fontOf(style));
    // windowText keeps the inherited text colour even when a font of its own is set. windowFont
    // and gridColumnFont use this, with an rgb of 0 that is never read.
    if (!style.windowText)
        setTextColour(widget, QColor(QRgb(style.rgb)));
}

// Used once per window, by buildWindow. It collects the named containers, the windowed controls to
// raise and the tab stops while creating, and it fills m_result as it goes.
class Builder
{
public:
    // "main" stands for the window, so items with no parent land on it. m_edition is only a
    // reference: the edition must outlive the builder.
    Builder(QWidget *window, const EditionProfile &edition, ContentData *content) : m_window(window),
                                                                                    m_edition(edition)
    {
        m_parents["main"] = window;
        m_result.content = content;
    }

    // Order matters. Each follower is made right after its `after` control, so it stacks and tabs
    // there. Binding needs every view to exist, and the raising and the tab chain need every
    // widget.
    BuiltWindow build()
    {
        // Item names are string literals, so they stay valid after the temporary table is gone.
        // m_parents stores its own string copies anyway.
        for (const ControlItem &item : Layout::windowControls(m_edition)) {
            control(item);
            placeFollowers(item.name);
        }
        bindViews();
        stack();
        setTabOrder();
        return m_result;
    }

private:
    // Every control scans the whole follower table. Followers sharing one `after` are placed in
    // table order; Edit1 alone has twenty-four.
    void placeFollowers(const char *name)
    {
        for (const Layout::Follower &follower : Layout::followers())
            if (is(follower.after, name))
                place(follower);
    }

    void place(const Layout::Follower &follower)
    {
        switch (follower.part) {
        // Every link of the edition is made here, in the edition's order, which is the order of
        // BuiltWindow::links. follower.slot is not read.
        case Layout::ViewPart::Links:
            for (const TopicLink &link : m_edition.links)
                topicLink(link);
            return;
        case Layout::ViewPart::Title:
            return titleText(follower.slot);
        case Layout::ViewPart::Question:
            return questionMemo(follower.slot, follower.tabOrder);
        case Layout::ViewPart::Answer:
            return answerMemo(follower.slot, follower.tabOrder);
        case Layout::ViewPart::Footnote:
            return footnoteMemo(follower.slot, follower.tabOrder);
        case Layout::ViewPart::Grid:
            // A named grid parent must already be in m_parents, or at() throws std::out_of_range.
            // The search grid goes in "Panel1", created before Image3.
            return grid(follower.slot, m_parents.at(follower.parent ? follower.parent : "main"), follower.tabOrder);
        }
    }

    void control(const ControlItem &item)
    {
        // A named parent must be a Panel or GroupBox listed earlier in the table, or at() throws.
        QWidget *parent = m_parents.at(item.parent ? item.parent : "main");
        QWidget *widget = create(item, parent);
        widget->setObjectName(QLatin1String(item.name));
        widget->setGeometry(item.rect);
        applyFont(widget, item.font);
        // A background of 0 means no face colour, so pure black cannot be set as a face.
        if (item.background)
            setFaceColour(widget, QColor(QRgb(item.background)));
        if (item.handCursor)
            widget->setCursor(Qt::PointingHandCursor);
        if (auto *label = qobject_cast<AutoSizeLabel *>(widget))
            label->setText(item.text); // after geometry and font: it keeps its right edge
        // A spoken name from the map wins. Otherwise a caption is spoken trimmed only when
        // trimming changes it, as for GroupBox1's padded caption. Edit boxes are left out because
        // their text is the reader's input.
        if (const auto spoken = spokenNames().find(item.name); spoken != spokenNames().end())
            widget->setAccessibleName(spoken->second);
        else if (const QString caption = item.text.simplified();
                 item.kind != ControlKind::EditBox && caption != item.text)
            widget->setAccessibleName(caption); // blanks kept for the looks ("لغو ") are not read out
        if (const auto spoken = spokenDescriptions().find(item.name); spoken != spokenDescriptions().end())
            widget->setAccessibleDescription(spoken->second);
        // Panel1 is hidden, so its children, though not hidden themselves, show only with it.
        widget->setHidden(item.hidden);
        // Only panels and group boxes can be named as parents later.
        if (item.kind == ControlKind::Panel || item.kind == ControlKind::GroupBox)
            m_parents[item.name] = widget;
        // Kept in creation order, for stack().
        if (isWindowed(item.kind))
            m_windowed.push_back(widget);
        // A negative tabOrder leaves the control out of the chain. The parent is stored so that
        // positions are compared only between siblings.
        if (item.tabOrder >= 0)
            m_tabs.push_back({parent, item.tabOrder, widget});
    }

    // The kinds that stack() raises above the painted controls.
    static bool isWindowed(ControlKind kind)
    {
        switch (kind) {
        case ControlKind::EditBox:
        case ControlKind::Panel:
        case ControlKind::GroupBox:
        case ControlKind::RadioButton:
            return true;
        default:
            return false;
        }
    }

    // The switch returns for each enumerator. Q_UNREACHABLE marks the end as never reached.
    static QWidget *create(const ControlItem &item, QWidget *parent)
    {
        switch (item.kind) {
        case ControlKind::Picture: {
            auto *picture = new Picture(parent);
            picture->load(item.picture);
            return picture;
        }
        case ControlKind::Label:
            return new AutoSizeLabel(parent);
        case ControlKind::FlatButton: {
            auto *button = new FlatButton(parent);
            button->setText(item.text);
            button->setGlyph(item.picture);
            // Only SpeedButton5 draws its glyph above the caption.
            button->setGlyphAbove(Layout::glyphAboveCaption(item.name));
            return button;
        }
        case ControlKind::Hotspot:
            return new Hotspot(parent);
        case ControlKind::EditBox: {
            auto *edit = new EditBox(parent);
            edit->setMaxLength(Layout::editBoxMaxLength);
            edit->setText(item.text);
            // Frameless, so the face colour and the background picture around it show through.
            edit->setFrame(false);
            return edit;
        }
        case ControlKind::Panel: {
            auto *panel = new QFrame(parent);
            panel->setFrameShape(QFrame::NoFrame);
            return panel;
        }
        case ControlKind::GroupBox:
            return new GroupBox(item.text, parent);
        case ControlKind::Button: {
            // A button with a frame that, like the flat ones, never takes the focus.
            auto *button = new QPushButton(item.text, parent);
            button->setFocusPolicy(Qt::NoFocus);
            return button;
        }
        case ControlKind::RadioButton: {
            auto *radio = new QRadioButton(item.text, parent);
            // Only RadioButton1 starts checked. Both radio buttons share GroupBox1 as parent, so
            // Qt's auto-exclusivity keeps one checked.
            radio->setChecked(Layout::checkedInLayout(item.name));
            return radio;
        }
        }
        Q_UNREACHABLE();
    }

    // Links sit straight on the window, named after their slot. They are neither raised nor tab
    // stops, so they stack as painted controls in creation order.
    void topicLink(const TopicLink &link)
    {
        auto *label = new AutoSizeLabel(m_window);
        label->setObjectName(QLatin1String(slotControls(link.slot).link));
        label->setGeometry(link.rect);
        applyFont(label, {"Tahoma", m_edition.linkFontHeight, Layout::maroon});
        label->setCursor(Qt::PointingHandCursor);
        label->setText(link.caption);
        m_result.links.emplace_back(link.slot, label);
    }

    // Hidden until a slot is shown. It is neither raised nor a tab stop.
    void titleText(Slot slot)
    {
        auto *text = new DBText(m_window);
        text->setObjectName(viewName("DBText", slot));
        text->setGeometry(Layout::titleText(m_edition));
        applyFont(text, Layout::titleFont);
        // Screen readers on Linux read a static text by its name alone: the
        // name is the title shown, the description says what it is.
        text->setAccessibleDescription(spokenTitle);
        text->hide();
        view(slot).title = text;
    }

    // The part shared by every memo. Each memo is raised and tabbed among the window's own
    // children, never inside a panel.
    DBMemo *memo(const QString &name, const QRect &rect, const FontStyle &font, bool scrollBar, int tab,
                 const QString &spoken)
    {
        auto *memo = new DBMemo(m_window);
        memo->setObjectName(name);
        memo->setGeometry(rect);
        applyFont(memo, font);
        memo->setFrameShape(QFrame::NoFrame);
        setFaceColour(memo, QColor(QRgb(Layout::memoColour)));
        // The bar is either always there or never there; it is never shown only as needed.
        memo->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab moves to the next control instead of typing a tab into the text.
        memo->setTabChangesFocus(true);
        memo->setAccessibleName(spoken);
        memo->hide();
        m_windowed.push_back(memo);
        m_tabs.push_back({m_window, tab, memo});
        return memo;
    }

    void questionMemo(Slot slot, int tab)
    {
        // Only the question memo takes its scroll bar from the edition; the answer and footnote
        // memos always have one.
        view(slot).question = memo(viewName("Memopo", slot), Layout::questionMemo, Layout::questionFont,
                                   m_edition.questionScrollBar, tab, spokenQuestion);
    }

    void answerMemo(Slot slot, int tab)
    {
        view(slot).answer = memo(viewName("Memopa", slot), Layout::answerMemo, Layout::answerFont, true, tab,
                                 spokenAnswer);
    }

    void footnoteMemo(Slot slot, int tab)
    {
        // The Kolliyat footnote is named "Memomankolliyat" rather than by viewName; the bench
        // looks it up under that name.
        const QString name = slot == Slot::Kolliyat ? QStringLiteral("Memomankolliyat") : viewName("Memoma", slot);
        view(slot).footnote = memo(name, Layout::footnoteMemo, Layout::footnoteFont, true, tab, spokenFootnote);
    }

    void grid(Slot slot, QWidget *parent, int tab)
    {
        // Only the search slot's grid sits in Panel1. It gets the fixed search geometry and font
        // and is left visible inside the hidden panel. The six topic grids take the edition's
        // place and font and start hidden.
        const bool inPanel = slot == Slot::Pnamaz;
        auto *grid = new DBGrid(parent);
        grid->setObjectName(viewName("DB", slot));
        grid->setGeometry(inPanel ? Layout::searchGrid : Layout::titleGrid(m_edition));
        // The grid's own font sets the row height; the column and its title have fonts of their own.
        grid->setFont(fontOf(inPanel ? Layout::searchGridFont : m_edition.gridFont));
        grid->setCellFont(fontOf(Layout::gridColumnFont));
        grid->setFrameShape(QFrame::NoFrame);
        QHeaderView *titles = grid->horizontalHeader();
        titles->setFont(fontOf(Layout::gridTitleFont));
        // The header's font alone does not colour its text, so the colour is set from the same
        // style.
        setTextColour(titles, QColor(QRgb(Layout::gridTitleFont.rgb)));
        grid->setAccessibleName(Layout::gridTitle);
        grid->setHidden(!inPanel);
        m_windowed.push_back(grid);
        // The stop is under the grid's own parent. The search grid therefore tabs among Panel1's
        // children, after ebarat and before GroupBox1.
        m_tabs.push_back({parent, tab, grid});
        view(slot).grid = grid;
    }

    void bindViews()
    {
        // Relies on the followers having made all five parts of every slot in slotTable, because
        // each static_cast takes the part's type on trust. The title and the grid both show the
        // "kholase" column.
        for (const SlotInfo &info : slotTable()) {
            DataSource *source = m_result.content->source(info.slot);
            const TopicView &v = view(info.slot);
            static_cast<DBText *>(v.title)->bind(source, QStringLiteral("kholase"));
            static_cast<DBMemo *>(v.question)->bind(source, QStringLiteral("porsesh"));
            static_cast<DBMemo *>(v.answer)->bind(source, QStringLiteral("pasokh"));
            static_cast<DBMemo *>(v.footnote)->bind(source, QStringLiteral("pavaraghi"));
            static_cast<DBGrid *>(v.grid)->bind(source, QStringLiteral("kholase"), Layout::gridTitle);
        }
    }

    // Siblings stack in creation order; lifting the windowed ones, in that
    // order, puts them above every painted control and keeps later above earlier.
    void stack()
    {
        for (QWidget *widget : m_windowed)
            widget->raise();
    }

    // One chain through the window: each container's children, by their tab
    // positions, follow the container itself.
    void setTabOrder()
    {
        // The chain is built depth-first from the window. Consecutive pairs are then linked, so a
        // chain shorter than two makes no calls.
        std::vector<QWidget *> chain;
        appendTabChildren(m_window, chain);
        for (std::size_t i = 1; i < chain.size(); ++i)
            QWidget::setTabOrder(chain[i - 1], chain[i]);
    }

    void appendTabChildren(QWidget *parent, std::vector<QWidget *> &chain) const
    {
        // stable_sort keeps creation order between equal positions. On the window this gives Edit1
        // (0), the Kolliyat grid and memos (1–4), and so on up to Panel1 (25), then the search
        // memos (26–28).
        std::vector<TabStop> stops;
        std::copy_if(m_tabs.begin(), m_tabs.end(), std::back_inserter(stops),
                     [parent](const TabStop &stop) { return stop.parent == parent; });
        std::stable_sort(stops.begin(), stops.end(),
                         [](const TabStop &a, const TabStop &b) { return a.position < b.position; });
        // Containers take no focus themselves; linking them would drag their children along.
        for (const TabStop &stop : stops) {
            // Panel1, a QFrame, takes no Tab focus, so it is skipped. Its children still follow at
            // its place: ebarat, the search grid, then GroupBox1's radio buttons.
            if (stop.widget->focusPolicy() & Qt::TabFocus)
                chain.push_back(stop.widget);
            // Every stop is searched for children. A stop that is not a container simply adds
            // none.
            appendTabChildren(stop.widget, chain);
        }
    }

    // slotIndex turns a slot into its index in the views array.
    TopicView &view(Slot slot) { return m_result.views[slotIndex(slot)]; }

    struct TabStop {
        QWidget *parent;
        int position;
        QWidget *widget;
    };

    QWidget *m_window;
    const EditionProfile &m_edition;
    // Panels and group boxes by name, with "main" for the window itself.
    std::map<std::string, QWidget *> m_parents;
    std::vector<QWidget *> m_windowed;
    std::vector<TabStop> m_tabs;
    BuiltWindow m_result;
};

} // namespace

// The two accessibility installs run before the builder creates any control.
BuiltWindow buildWindow(QWidget *window, const EditionProfile &edition, ContentData *content)
{
    installControlAccessibility();
    installDataAwareAccessibility();
    return Builder(window, edition, content).build();
}
