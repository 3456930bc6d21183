// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "app/Startup.h"
#include "controls/DBText.h"
#include "editions/EditionProfile.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QHeaderView>

WindowFixture::WindowFixture(const QString &sql) : db(sql)
{
    open();
}

WindowFixture::WindowFixture(const FileContent &file) : db(file)
{
    open();
}

WindowFixture::~WindowFixture() = default;

void WindowFixture::open()
{
    prepareApplication();
    window = std::make_unique<Tmain>(edition(QStringLiteral("kalam")));
    window->show();
    // The window must be exposed before tests click it; one that never is stops the run.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("window not exposed");
    window->activateWindow();
    // Delivers the events already queued, such as those of the activation, before the constructor
    // returns.
    QApplication::processEvents();
}

void WindowFixture::reopen()
{
    // The old window is destroyed before the new one opens, so at most one window works on the
    // file at a time.
    window.reset();
    open();
}

bool WindowFixture::shown(const QString &name) const
{
    QWidget *widget = find(name);
    // isVisibleTo checks only the widget and its ancestors up to the window, not whether the
    // window itself is on screen.
    return widget->isVisibleTo(window.get());
}

void WindowFixture::click(const QString &name, Qt::MouseButton button)
{
    QWidget *widget = find(name);
    QTest::mouseClick(widget, button, Qt::NoModifier, widget->rect().center());
}

void WindowFixture::doubleClick(const QString &name)
{
    QWidget *widget = find(name);
    const QPoint centre = widget->rect().center();
    // A real double-click: press, release, double-click press, release.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, centre);
}

void WindowFixture::clickInto(const QString &name)
{
    QWidget *widget = find(name);
    // For a scroll area the click goes to its viewport; the point 20,20 lies near the top left of
    // the text area.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        widget = area->viewport();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
}

void WindowFixture::clickRow(const QString &grid, int row)
{
    auto *view = find<QAbstractItemView>(grid);
    const QModelIndex index = view->model()->index(row, 0);
    // Scrolling first brings the row on screen, since the visual rectangle of a row scrolled away
    // lies outside the viewport.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

QString WindowFixture::titleShown(const QString &slotSuffix) const
{
    return find<DBText>(QStringLiteral("DBText") + slotSuffix)->text();
}

int WindowFixture::gridRows(const QString &grid) const
{
    // Counts the rows of the model, not only those the view shows on screen.
    return find<QAbstractItemView>(grid)->model()->rowCount();
}

int WindowFixture::gridCurrentRow(const QString &grid) const
{
    // Gives -1 when the view has no current index.
    return find<QAbstractItemView>(grid)->currentIndex().row();
}
