// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Accessibility.h"
#include "controls/Announcer.h"
#include "controls/AutoSizeLabel.h"
#include "controls/Hotspot.h"
#include "controls/Picture.h"

#include <QAccessibleWidget>
#include <QFrame>

namespace {

// A control that acts when pressed, and says so, with the keys that press it.
class PressableAccessible : public QAccessibleWidget
{
public:
    PressableAccessible(Hotspot *hotspot)
        : QAccessibleWidget(hotspot, QAccessible::Button),
          m_press([hotspot] { emit hotspot->pressed(); }),
          m_keys([hotspot] { return hotspot->shortcut(); })
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Accelerator)
            return m_keys().toString();
        return QAccessibleWidget::text(t);
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == pressAction() && !m_keys().isEmpty())
            return {m_keys().toString()};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << pressAction();
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            m_press();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    std::function<void()> m_press;
    std::function<QKeySequence()> m_keys;
};

// A label reads as its caption; one that is clicked, a topic link, as a link
// that can be pressed. Qt builds the interface as soon as the text is first
// set, before anybody listens for clicks, so the role is decided on each call.
class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(AutoSizeLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override
    {
        return label()->isLink() ? QAccessible::Link : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override
    {
        // The captions carry blanks for their looks (".: نيت روزه  :."): a name has none.
        if (t == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->text().simplified();
        if (t == QAccessible::Accelerator)
            return label()->shortcut().toString();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (label()->isLink())
            names << pressAction();
        return names;
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == pressAction() && label()->isLink() && !label()->shortcut().isEmpty())
            return {label()->shortcut().toString()};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && label()->isLink())
            emit label()->clicked();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    AutoSizeLabel *label() const { return static_cast<AutoSizeLabel *>(widget()); }
};

// Qt reads a plain widget that is a window as a client area, and a plain
// frame as a window's border; screen readers take the one for a pane and the
// other for a window of its own. The window is a frame to them, a plain frame
// inside it (the search panel) a panel.
QAccessibleInterface *plainWidget(const QString &className, QWidget *widget)
{
    if (className != QLatin1String(widget->metaObject()->className()))
        return nullptr; // asked for a base class: the class itself has been asked first
    const QMetaObject *base = widget->metaObject()->superClass();
    if (widget->windowType() == Qt::Window && base == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (!widget->isWindow() && widget->metaObject() == &QFrame::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

QAccessibleInterface *controlFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("Hotspot")) {
        return new PressableAccessible(static_cast<Hotspot *>(object));
    }
    if (className == QLatin1String("Announcer"))
        return new QAccessibleWidget(static_cast<Announcer *>(object), QAccessible::Notification);
    if (className == QLatin1String("Picture"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    if (className == QLatin1String("AutoSizeLabel"))
        return new LabelAccessible(static_cast<AutoSizeLabel *>(object));
    return plainWidget(className, static_cast<QWidget *>(object));
}

} // namespace

void installControlAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
