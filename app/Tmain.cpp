// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Tmain.h"
#include "app/CloseGuard.h"
#include "app/Shell.h"
#include "app/Shortcuts.h"
#include "app/SlotControls.h"
#include "app/WindowBuilder.h"
#include "app/WindowLayout.h"
#include "browse/CurrentSlot.h"
#include "browse/Navigator.h"
#include "browse/ViewSwitcher.h"
#include "content/ContentData.h"
#include "content/Query.h"
#include "controls/Announcer.h"
#include "controls/AutoSizeLabel.h"
#include "controls/DBText.h"
#include "controls/Dialogs.h"
#include "controls/FindDialog.h"
#include "controls/FlatButton.h"
#include "controls/Hotspot.h"
#include "editions/EditionProfile.h"
#include "prefs/AnswerFont.h"
#include "search/AdvancedSearch.h"
#include "search/AnswerFind.h"
#include "search/TitleFilter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

namespace {

void setLinkColour(AutoSizeLabel *link, unsigned rgb)
{
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QColor(QRgb(rgb)));
    link->setPalette(palette);
}

// What a screen reader says when a filter or search has found its records:
// the caption and the count that the window shows beside the filter box.
QString countMessage(int count)
{
    return QStringLiteral("تعداد رکورد هاي يافت شده: %1").arg(count);
}

} // namespace

Tmain::Tmain(const EditionProfile &edition, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Talvenor ماه رمضان"));
    setFixedSize(Layout::windowWidth, Layout::windowHeight);
    QFont font(QString::fromLatin1(Layout::windowFont.family));
    font.setPixelSize(Layout::windowFont.pixelHeight);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(QRgb(Layout::windowColour)));
    setPalette(palette);

    auto *content = new ContentData(edition.connectionString, this);
    {
        // A database locked by another program, or built so that reading it never ends, holds the
        // start-up up for one wait, not one per opening.
        const Connection::OneWait oneWait(content->connection());
        const auto report = [](const QString &message) { Dialogs::showError(nullptr, message); };
        // The titles are read ahead while the controls are made.
        content->openConnection(report);
        wire(buildWindow(this, edition, content));
        content->openDatasets(report);
    }
    FormCreate();
}

Tmain::~Tmain() = default;

template <typename T>
T *Tmain::control(const char *name) const
{
    T *found = findChild<T *>(QLatin1String(name));
    if (!found)
        throw std::logic_error(std::string("the layout has no ") + name);
    return found;
}

void Tmain::wire(const BuiltWindow &built)
{
    m_content = built.content;
    std::array<QPoint, SlotCount> markerPlaces{};
    for (const SlotControls &row : slotControls())
        markerPlaces[slotIndex(row.slot)] = QPoint(markerLeft, row.markerTop);
    m_views = std::make_unique<ViewSwitcher>(
        built.views, ViewSwitcher::Chrome{this, control<QWidget>("Image2"), markerPlaces, control<QWidget>("Label8"), control<QWidget>("Panel1"), control<QWidget>("ebarat")});
    auto *count = control<AutoSizeLabel>("Label9");
    // Inside the count it speaks of: the window's own controls stay as the layout has them.
    m_announcer = new Announcer(count);
    m_filter = std::make_unique<TitleFilter>(*m_content, *m_views, control<QWidget>("Label8"),
                                             [this, count](const QString &text) {
                                                 count->setText(text);
                                                 if (!text.isEmpty())
                                                     m_announcer->announce(countMessage(text.toInt()));
                                             });
    m_search = std::make_unique<AdvancedSearch>(*m_content, *m_views, control<QLineEdit>("ebarat"),
                                                control<QRadioButton>("RadioButton1"));
    m_find = std::make_unique<AnswerFind>(this, *m_views, FoundPos, findDialogNames());
    m_answerFont = std::make_unique<AnswerFont>(this, *m_views, fontDialogNames());
    m_closing = std::make_unique<CloseGuard>(*m_content);

    connect(control<Hotspot>("Shape1"), &Hotspot::pressed, this, &Tmain::Shape1MouseDown);
    connect(control<Hotspot>("Shape4"), &Hotspot::pressed, this, &Tmain::Shape1MouseDown);
    connect(control<Hotspot>("Shape2"), &Hotspot::pressed, this, &Tmain::Shape2MouseDown);
    connect(control<Hotspot>("Shape3"), &Hotspot::pressed, this, &Tmain::Shape3MouseDown);

    for (const auto &[slot, link] : built.links) {
        connect(link, &AutoSizeLabel::clicked, this, [this, slot = slot] { LabelClick(slot); });
        connect(link, &AutoSizeLabel::clicked, this, &Tmain::announceRecord);
        connect(link, &AutoSizeLabel::mouseMoved, this, [this, link = link] { LabelMouseMove(link); });
        connect(link, &AutoSizeLabel::mouseLeft, this, [this, link = link] { LabelMouseLeave(link); });
    }

    using Handler = void (Tmain::*)();
    const std::pair<const char *, Handler> buttonClicks[] = {
        {"SpeedButton1", &Tmain::SpeedButton1Click},
        {"SpeedButton2", &Tmain::SpeedButton2Click},
        {"SpeedButton3", &Tmain::SpeedButton3Click},
        {"SpeedButton4", &Tmain::SpeedButton4Click},
        {"SpeedButton5", &Tmain::SpeedButton5Click},
        {"SpeedButton6", &Tmain::SpeedButton6Click},
        {"SpeedButton7", &Tmain::SpeedButton7Click},
        {"SpeedButton8", &Tmain::SpeedButton8Click},
        {"SpeedButton9", &Tmain::SpeedButton9Click},
        {"SpeedButton10", &Tmain::SpeedButton10Click},
    };
    // A screen reader can press a button it finds on the accessibility bus
    // inside the hidden search panel; one the user cannot see does nothing.
    for (const auto &[name, handler] : buttonClicks) {
        auto *button = control<QAbstractButton>(name);
        connect(button, &QAbstractButton::clicked, this, [this, button, handler = handler] {
            if (button->isVisibleTo(this))
                (this->*handler)();
        });
    }

    for (const SlotControls &row : slotControls())
        if (row.findDialog)
            connect(control<FindDialog>(row.findDialog), &FindDialog::findRequested, this,
                    [this, slot = row.slot](FindDialog *sender) { FindDialogFind(slot, sender); });

    // Every change counts, typed or not: deleting, pasting and cutting filter too.
    connect(control<QLineEdit>("Edit1"), &QLineEdit::textChanged, this, &Tmain::Edit1Change);

    std::vector<QWidget *> linksFromTop;
    for (const auto &[slot, link] : built.links)
        linksFromTop.push_back(link);
    Shortcuts::install(this, linksFromTop);
}

// A topic switch that hid the focused control leaves the focus with the window;
// coming back to the window then starts again at the first control in tab order.
void Tmain::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason)
        focusNextChild();
}

void Tmain::closeEvent(QCloseEvent *event)
{
    event->setAccepted(m_closing->mayClose(this));
}

void Tmain::FormCreate()
{
    m_views->switchTo(Slot::Kolliyat);
}

void Tmain::Shape1MouseDown()
{
    Shell::openWebSite(this);
}

void Tmain::Shape2MouseDown()
{
    close();
}

void Tmain::Shape3MouseDown()
{
    showMinimized();
}

void Tmain::LabelClick(Slot slot)
{
    m_views->switchTo(slot);
}

void Tmain::LabelMouseMove(AutoSizeLabel *link)
{
    setLinkColour(link, Layout::green);
}

void Tmain::LabelMouseLeave(AutoSizeLabel *link)
{
    setLinkColour(link, Layout::maroon);
}

void Tmain::SpeedButton1Click()
{
    Dialogs::guarded(this, [this] { navigate(*m_content, *m_views, Move::Previous); });
    announceRecord();
}

void Tmain::SpeedButton2Click()
{
    Dialogs::guarded(this, [this] { navigate(*m_content, *m_views, Move::Next); });
    announceRecord();
}

void Tmain::SpeedButton3Click()
{
    Dialogs::guarded(this, [this] { navigate(*m_content, *m_views, Move::First); });
    announceRecord();
}

void Tmain::SpeedButton4Click()
{
    Dialogs::guarded(this, [this] { navigate(*m_content, *m_views, Move::Last); });
    announceRecord();
}

// A move made with a button or its keys leaves the focus where it was: the
// screen reader hears the title reached, unless the focus is in the title
// grid, which reads its new row itself.
void Tmain::announceRecord()
{
    const auto slot = m_views->current(CurrentSlot::navigationOrder);
    if (!slot)
        return;
    const TopicView &view = m_views->view(*slot);
    const QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == view.grid || view.grid->isAncestorOf(focus)))
        return;
    m_announcer->announce(static_cast<const DBText *>(view.title)->text());
}

void Tmain::Edit1Change(const QString &text)
{
    Dialogs::guarded(this, [this, &text] { m_filter->textChanged(text); });
}

void Tmain::SpeedButton5Click()
{
    Dialogs::guarded(this, [this] { m_filter->cancel(); });
}

void Tmain::SpeedButton8Click()
{
    m_search->open();
}

void Tmain::SpeedButton9Click()
{
    Dialogs::guarded(this, [this] {
        if (m_search->search())
            m_announcer->announce(countMessage(m_content->query(Slot::Pnamaz)->recordCount()));
    });
}

void Tmain::SpeedButton10Click()
{
    m_search->close();
}

void Tmain::SpeedButton6Click()
{
    m_find->open();
}

void Tmain::FindDialogFind(Slot slot, FindDialog *sender)
{
    Dialogs::guarded(this, [this, slot, sender] { m_find->findNext(*sender, slot); });
}

void Tmain::SpeedButton7Click()
{
    m_answerFont->choose();
}
