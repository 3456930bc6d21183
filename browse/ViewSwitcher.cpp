// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ViewSwitcher.h"

#include <QApplication>
#include <QWidget>

ViewSwitcher::ViewSwitcher(const std::array<TopicView, SlotCount> &views, const Chrome &chrome)
    : m_views(views),
      m_chrome(chrome)
{
}

// Hiding the focused control would let Qt hand the focus on to the next one;
// here the window keeps it instead, so Tab starts again at the filter box.
void ViewSwitcher::setVisible(QWidget *widget, bool visible)
{
    // A slot's view may leave controls null; they are skipped.
    if (!widget)
        return;
    if (!visible) {
        QWidget *focused = QApplication::focusWidget();
        // Focus moves to the window only when the control being hidden is the focused widget or
        // contains it, and only if a window was given.
        if (focused && (focused == widget || widget->isAncestorOf(focused)) && m_chrome.window)
            m_chrome.window->setFocus(Qt::OtherFocusReason);
    }
    widget->setVisible(visible);
}

void ViewSwitcher::switchTo(Slot topic)
{
    setVisible(m_chrome.countCaption, false);
    // The marker's place is picked by the topic's slot index in markerPlaces.
    if (m_chrome.marker)
        m_chrome.marker->move(m_chrome.markerPlaces[slotIndex(topic)]);
    // Controls are shown for the chosen topic and hidden for every other topic slot. Afterwards
    // current() finds the chosen topic's answer memo, as long as the topic is in topicSlots.
    for (Slot slot : topicSlots) {
        const TopicView &v = view(slot);
        const bool shown = slot == topic;
        for (QWidget *w : {v.title, v.question, v.answer, v.footnote, v.grid})
            setVisible(w, shown);
    }
    setVisible(m_chrome.searchPanel, false);
    const TopicView &search = view(Slot::Pnamaz);
    // The Pnamaz grid is left untouched; only its other four controls are hidden.
    for (QWidget *w : {search.answer, search.question, search.footnote, search.title})
        setVisible(w, false);
}

void ViewSwitcher::openSearchView()
{
    setVisible(m_chrome.searchPanel, true);
    if (m_chrome.searchTerm) {
        m_chrome.searchTerm->setFocus(Qt::TabFocusReason);
    }
    const TopicView &search = view(Slot::Pnamaz);
    for (QWidget *w : {search.answer, search.question, search.footnote, search.title})
        setVisible(w, true);
    // Hiding every topic slot's answer leaves the Pnamaz answer as the one navigationOrder finds.
    for (Slot slot : topicSlots) {
        const TopicView &v = view(slot);
        for (QWidget *w : {v.title, v.question, v.answer, v.footnote, v.grid})
            setVisible(w, false);
    }
}

void ViewSwitcher::closeSearchView()
{
    setVisible(m_chrome.searchPanel, false);
    switchTo(Slot::Kolliyat);
}

void ViewSwitcher::afterSearch()
{
    const TopicView &search = view(Slot::Pnamaz);
    for (QWidget *w : {search.answer, search.question, search.footnote, search.title})
        setVisible(w, true);
    // Only the topic titles are hidden here; their other controls keep whatever visibility they
    // already had.
    for (Slot slot : topicSlots)
        setVisible(view(slot).title, false);
}

std::optional<Slot> ViewSwitcher::current(std::span<const Slot> order) const
{
    for (Slot slot : order) {
        const QWidget *answer = view(slot).answer;
        // Visibility is judged relative to the window, so the answer holds even while the window
        // itself is hidden.
        if (answer && answer->isVisibleTo(answer->window()))
            return slot;
    }
    return std::nullopt;
}
