// SPDX-License-Identifier: GPL-3.0-or-later
// The kalam program exactly as shipped, except that it tells a watcher from
// outside when it has drawn a frame, on standard output:
//   CONTROL <name> <x> <y>   the screen position of a control's centre, once shown
//   FRAME <ns> <changes> <cancels> <count>
// after each frame the window drew: the CLOCK_MONOTONIC time, how many changes
// of the filter box's text and clicks of its cancel button were handled before
// it, and the record count it shows.
#include "app/Startup.h"
#include "app/Tmain.h"
#include "editions/EditionProfile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <chrono>
#include <cstdio>

namespace {

class TimedWindow : public Tmain
{
public:
    using Tmain::Tmain;

    int changes = 0;
    int cancels = 0;

protected:
    bool event(QEvent *event) override
    {
        const bool handled = Tmain::event(event);
        // The window paints every changed control and hands the frame over
        // while it handles this event.
        if (event->type() == QEvent::UpdateRequest) {
            // steady_clock is CLOCK_MONOTONIC here, the clock of the watcher's time.monotonic_ns().
            const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count();
            const QString count = findChild<QLabel *>(QStringLiteral("Label9"))->text();
            std::printf("FRAME %lld %d %d %s\n", now, changes, cancels,
                        count.isEmpty() ? "-" : qPrintable(count));
            std::fflush(stdout);
        }
        return handled;
    }
};

void printCentre(const QWidget *window, const char *name)
{
    const auto *control = window->findChild<QWidget *>(QLatin1String(name));
    const QPoint centre = control->mapToGlobal(control->rect().center());
    std::printf("CONTROL %s %d %d\n", name, centre.x(), centre.y());
}

} // namespace

int main(int argc, char **argv)
{
    Q_UNUSED(argc);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    prepareApplication();
    TimedWindow window(edition(QStringLiteral("kalam")));
    // Connected after the window's own handlers, so these count handled changes.
    QObject::connect(window.findChild<QLineEdit *>(QStringLiteral("Edit1")), &QLineEdit::textChanged, &window,
                     [&window] { ++window.changes; });
    QObject::connect(window.findChild<QAbstractButton *>(QStringLiteral("SpeedButton5")), &QAbstractButton::clicked,
                     &window, [&window] { ++window.cancels; });
    showCentred(&window);
    printCentre(&window, "Edit1");
    printCentre(&window, "SpeedButton5");
    std::fflush(stdout);
    return app.exec();
}
