// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/TitlePrefetch.h"
#include "content/matching/HeldTitles.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <sqlite3.h>

namespace {

// Thrown from the size callback to leave titles->read() as soon as the bytes held pass the limit.
struct GiveUp {
};

struct Progress {
    const std::atomic<bool> &stop;
    QDeadlineTimer deadline;
};

// A nonzero return makes SQLite interrupt the statement. read() then sees a result other than
// SQLITE_DONE and drops the titles.
int onProgress(void *progress)
{
    const auto *p = static_cast<const Progress *>(progress);
    return p->stop.load(std::memory_order_relaxed) || p->deadline.hasExpired() ? 1 : 0;
}

} // namespace

TitlePrefetch::TitlePrefetch(const QString &file, std::vector<QByteArray> statements, qint64 sizeLimit,
                             int timeLimitMs)
    : m_file(file.toUtf8()),
      m_sizeLimit(sizeLimit),
      m_timeLimitMs(timeLimitMs)
{
    // Every job is in place before the thread starts. The vector is never resized after that, so
    // the pointers and iterators into it stay valid.
    for (QByteArray &statement : statements)
        m_jobs.push_back(Job{std::move(statement)});
    m_thread = std::thread([this] { run(); });
}

TitlePrefetch::~TitlePrefetch()
{
    // The progress handler sees the stop within 4000 steps of the running statement, and run()
    // sees it before taking the next job.
    m_stop = true;
    m_thread.join();
}

std::unique_ptr<HeldTitles> TitlePrefetch::take(const QByteArray &statement)
{
    std::unique_lock lock(m_mutex);
    // Taken jobs are passed over, so a second take() of the same text finds a second job with it,
    // if there is one.
    const auto job = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job &j) {
        return j.statement == statement && j.state != Job::Taken;
    });
    if (job == m_jobs.end())
        return nullptr;
    // A Waiting job does not block here. Marking it Taken keeps the thread from starting it, and
    // its empty titles leave it to the caller.
    m_jobDone.wait(lock, [&] { return job->state != Job::Reading; });
    job->state = Job::Taken;
    return std::move(job->titles);
}

void TitlePrefetch::run()
{
    sqlite3 *db = nullptr;
    // SQLite may allocate a handle even when opening fails, so it is closed here. The jobs stay
    // Waiting, and take() gives nullptr for each of them.
    if (sqlite3_open_v2(m_file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return; // every table is left to the caller
    }
    // A locked file gives SQLITE_BUSY at once, and the job fails instead of waiting.
    sqlite3_busy_timeout(db, 0); // a lock is the caller's to wait for
    // Each table is read once from start to end: pages kept would never be read again.
    sqlite3_exec(db, "PRAGMA cache_size = 16", nullptr, nullptr, nullptr);
    while (!m_stop) {
        Job *job = nullptr;
        {
            const std::lock_guard lock(m_mutex);
            const auto waiting = std::find_if(m_jobs.rbegin(), m_jobs.rend(),
                                              [](const Job &j) { return j.state == Job::Waiting; });
            if (waiting == m_jobs.rend())
                break;
            job = &*waiting;
            job->state = Job::Reading;
        }
        // The statement is read outside the lock, so take() can still reach the other jobs
        // meanwhile.
        std::unique_ptr<HeldTitles> titles = read(db, job->statement);
        {
            const std::lock_guard lock(m_mutex);
            job->titles = std::move(titles);
            job->state = Job::Done;
        }
        m_jobDone.notify_all();
    }
    sqlite3_close(db);
}

std::unique_ptr<HeldTitles> TitlePrefetch::read(sqlite3 *db, const QByteArray &statement) const
{
    // The deadline runs from the start of this statement, not from the start of the thread.
    Progress progress{m_stop, QDeadlineTimer(m_timeLimitMs)};
    sqlite3_progress_handler(db, 4000, onProgress, &progress);
    sqlite3_stmt *compiled = nullptr;
    std::unique_ptr<HeldTitles> titles;
    // Only the first statement of the text is compiled; anything after it is ignored.
    if (sqlite3_prepare_v2(db, statement.constData(), int(statement.size()), &compiled, nullptr) == SQLITE_OK) {
        titles = std::make_unique<HeldTitles>();
        qint64 held = 0;
        try {
            // The callback adds up the byte counts it is given and gives up once they pass
            // `sizeLimit`.
            const int rc = titles->read(compiled, sqlite3_column_count(compiled) > 1, [&](qint64 bytes) {
                held += bytes;
                if (held > m_sizeLimit)
                    throw GiveUp();
            });
            if (rc != SQLITE_DONE)
                titles.reset();
        } catch (...) { // the caller meets whatever this was, and reports it
            titles.reset();
        }
    }
    sqlite3_finalize(compiled);
    // The handler is removed because `progress` lives only for this call.
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return titles;
}
