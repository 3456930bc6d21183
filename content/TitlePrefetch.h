// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class HeldTitles;

// Reads titles ahead, on a thread and through a read-only connection of its
// own, while the start-up does other work: reading one table's titles is
// mostly waiting for the file's pages, and the window's fonts and widgets
// take as long again on the other core.
//
// The thread takes the statements from the last one back; whoever needs a
// table's titles takes them with take(), which waits while the thread is
// reading them, and which leaves a table the thread has not begun to the
// caller. The thread gives up on a table at the first difficulty (a lock, an
// error, more bytes than `sizeLimit` or more time than `timeLimitMs`) and the
// caller reads it as before: what it reports is then the caller's own.
class TitlePrefetch
{
public:
    TitlePrefetch(const QString &file, std::vector<QByteArray> statements, qint64 sizeLimit, int timeLimitMs);
    ~TitlePrefetch(); // stops the thread and waits for it
    TitlePrefetch(const TitlePrefetch &) = delete;
    TitlePrefetch &operator=(const TitlePrefetch &) = delete;

    // The titles `statement` read, or nothing: the caller reads them itself.
    std::unique_ptr<HeldTitles> take(const QByteArray &statement);

private:
    struct Job {
        QByteArray statement;
        enum {
            Waiting,
            Reading,
            Done,
            Taken,
        } state
            = Waiting;
        std::unique_ptr<HeldTitles> titles; // when Done and read whole
    };
    void run();
    std::unique_ptr<HeldTitles> read(struct sqlite3 *db, const QByteArray &statement) const;

    const QByteArray m_file;
    const qint64 m_sizeLimit;
    const int m_timeLimitMs;
    std::mutex m_mutex;
    std::condition_variable m_jobDone;
    std::vector<Job> m_jobs;
    std::atomic<bool> m_stop{false};
    std::thread m_thread; // last: it starts when everything else is there
};
