#include "controls/Accessibility.h"
#include "controls/AutoSizeLabel.h"
#include "controls/Hotspot.h"
#include "controls/Picture.h"

#include <QAccessibleWidget>
#include <QFrame>

namespace {

// A control that acts when pressed, and says so.
class PressableAccessible : public QAccessibleWidget
{
public:
    PressableAccessible(QWidget *widget, QAccessible::Role role, std::function<void()> press)
        : QAccessibleWidget(widget, role), m_press(std::move(press)) {}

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
        if (t == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (label()->isLink())
            names << pressAction();
        return names;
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
        return nullptr;  // asked for a base class: the class itself has been asked first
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
        auto *hotspot = static_cast<Hotspot *>(object);
        return new PressableAccessible(hotspot, QAccessible::Button, [hotspot] { emit hotspot->pressed(); });
    }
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
