// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/AccessibleControls.h"

#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "controls/MemoAccessible.h"

#include <QAccessibleWidget>

namespace {

// A title text's interface: its value is always the text it shows, and its name is that text too
// unless the widget has an accessible name of its own.
class AccessibleDBText : public QAccessibleWidget
{
public:
    explicit AccessibleDBText(DBText *text) : QAccessibleWidget(text, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const QString shown = static_cast<const DBText *>(widget())->text();
        if (t == QAccessible::Value)
            return shown;
        const QString own = QAccessibleWidget::text(t);
        // Only an empty name falls back to the shown text; every other kind of text, and a set
        // name, come from the base interface.
        return t == QAccessible::Name && own.isEmpty() ? shown : own;
    }
};

QAccessibleInterface *dataAwareFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("DBText") && object && object->isWidgetType())
        return new AccessibleDBText(static_cast<DBText *>(object));
    // The memo is matched by cast rather than by class name, so it gets its interface at the first
    // name Qt asks with, a subclass's included.
    if (auto *memo = qobject_cast<DBMemo *>(object))
        return new MemoAccessible(memo);
    return nullptr;
}

} // namespace

void installDataAwareAccessibility()
{
    // The static's initializer runs once however often this is called, so the factory is never
    // installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(dataAwareFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
