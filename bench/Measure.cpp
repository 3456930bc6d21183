// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measure.h"

#include "controls/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <cstdio>

namespace Measure {

namespace {

// Counts every event the application delivers, and the paints of windows.
class EventCounter : public QObject
{
public:
    // Every event passing through the filter adds one here; settle compares the count before and
    // after a round of the event loop to tell whether that round delivered anything.
    int events = 0;
    // Nothing resets this count, so waitUntilPainted only needs one paint of any top-level window
    // since the filter was installed.
    int windowPaints = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        ++events;
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            ++windowPaints;
        // Returning false lets each event go on to its target unchanged, so the filter counts
        // events without changing what the application does.
        return false;
    }
};

EventCounter &counter()
{
    // The filter is made and installed only on the first call, which needs the application object
    // to exist already; after that, every caller shares this one counter.
    static EventCounter *instance = [] {
        auto *c = new EventCounter;
        QCoreApplication::instance()->installEventFilter(c);
        return c;
    }();
    return *instance;
}

int shownBoxes = 0;

} // namespace

void settle()
{
    EventCounter &c = counter();
    // The cap of 10000 rounds ends settle even when events never stop arriving, for example from a
    // repeating timer.
    for (int round = 0; round < 10000; ++round) {
        const int before = c.events;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (c.events == before)
            return;
    }
}

double settledMs(const std::function<void()> &action)
{
    // Calling counter() before the timer starts keeps the filter's creation and installation out
    // of the measured time.
    counter();
    QElapsedTimer timer;
    timer.start();
    action();
    settle();
    return double(timer.nsecsElapsed()) / 1e6;
}

void waitUntilPainted(QWidget *window)
{
    EventCounter &c = counter();
    QElapsedTimer waited;
    waited.start();
    settle();
    // Both a window paint and visibility are required; the loop blocks up to 10 ms for new events,
    // settles after each wait, and aborts the process after 60 s.
    while (c.windowPaints == 0 || !window->isVisible()) {
        if (waited.elapsed() > 60000)
            qFatal("the window was never painted");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        settle();
    }
}

namespace {

void tellPerf(const QStringList &fifos, const char *command)
{
    // The first name is perf's control fifo and the second its ack fifo; blocking on one line from
    // the ack means recording has switched before work goes on.
    QFile control(fifos.value(0)), ack(fifos.value(1));
    if (!control.open(QIODevice::WriteOnly) || control.write(command) < 0)
        qFatal("cannot write to perf's control fifo %s", qPrintable(fifos.value(0)));
    control.close();
    if (!ack.open(QIODevice::ReadOnly))
        qFatal("cannot read perf's ack fifo %s", qPrintable(fifos.value(1)));
    ack.readLine();
}

} // namespace

void profiled(const std::function<void()> &work)
{
    // Only exactly two non-empty names, split at commas, turn on the perf control; any other count
    // just runs the work.
    const QStringList fifos = qEnvironmentVariable("BENCH_PERF_CONTROL").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (fifos.size() == 2)
        tellPerf(fifos, "enable\n");
    work();
    if (fifos.size() == 2)
        tellPerf(fifos, "disable\n");
}

double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM:   204800 kB" gives 204800 / 1024 = 200 MiB; a missing file or line
    // gives 0.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

void sample(const QString &name, double value, const char *unit)
{
    std::printf("VALUE %s %.3f %s\n", qPrintable(name), value, unit);
    std::fflush(stdout);
}

void note(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

void type(QWidget *widget, const QString &text)
{
    // Each character goes out as its own press and release with Key_unknown and the character as
    // text, so letters with no Qt key code still arrive as typed text.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void reportErrorBoxes()
{
    // The handler never shows the box: it counts it, prints its text and answers Ok as if a person
    // had clicked.
    Dialogs::setBoxHandler([](QWidget *, const Dialogs::Box &box) {
        ++shownBoxes;
        std::fprintf(stderr, "error box: %s\n", qPrintable(box.text));
        return QMessageBox::Ok;
    });
}

int errorBoxes()
{
    return shownBoxes;
}

} // namespace Measure
