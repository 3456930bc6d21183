// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of a statement of the connection: how long it may run and how
// much a reading may bring into memory.
#include "content/Connection.h"
#include "content/common/DataError.h"

#include <sqlite3.h>

int Connection::s_initialTimeLimitMs = Connection::defaultStatementTimeLimitMs;
qint64 Connection::s_initialSizeLimit = Connection::defaultReadSizeLimit;

void Connection::setInitialLimits(int milliseconds, qint64 bytes)
{
    s_initialTimeLimitMs = milliseconds;
    s_initialSizeLimit = bytes;
}

// Only the outermost guard on a connection arms the limits: a guard built while another is active
// returns at once, so nested work shares the outer deadline and byte count. The `object` callback
// is kept and called only when something is stopped, to name the table or view.
Connection::Limits::Limits(Connection *connection, Work work, std::function<QString()> object)
    : m_connection(connection),
      m_outermost(!connection->m_limits.active)
{
    if (!m_outermost)
        return;
    // Once a statement was stopped while m_oneWait was set, every later outermost guard throws
    // here before starting, so endless statements cannot each wait out the time limit; nothing
    // here clears the flag.
    if (connection->m_stoppedInOneWait) {
        const QString name = connection->fileName();
        throw DataError(work == Reading ? DataError::tr("reading \"%1\" in the database \"%2\" was not begun, because "
                                                        "a statement just before it had to be stopped; the database "
                                                        "may be built never to end")
                                              .arg(object(), name)
                                        : DataError::tr("writing to \"%1\" in the database \"%2\" was not begun, "
                                                        "because a statement just before it had to be stopped; the "
                                                        "database may be built never to end")
                                              .arg(object(), name));
    }
    Current &limits = connection->m_limits;
    // The deadline counts from this moment: with 5000 ms it expires five seconds after the guard
    // is built; a negative value gives a QDeadlineTimer that never expires.
    limits.deadline = QDeadlineTimer(connection->m_timeLimitMs);
    limits.held = 0;
    limits.work = work;
    limits.nameObject = std::move(object);
    limits.object.clear();
    // Set last, after every field is reset, so onProgress and hold never act on a previous guard's
    // values.
    limits.active = true;
    limits.stopped = Current::NotStopped;
}

// Dropping nameObject releases whatever the callback captured, and a stop during one wait is
// remembered for the next guard.
Connection::Limits::~Limits()
{
    if (!m_outermost)
        return;
    m_connection->m_limits.active = false;
    m_connection->m_limits.nameObject = nullptr;
    if (m_connection->m_limits.stopped != Current::NotStopped && m_connection->m_oneWait)
        m_connection->m_stoppedInOneWait = true;
}

// A statement that has run past the time limit is stopped (SQLITE_INTERRUPT).
int Connection::onProgress(void *connection)
{
    // A nonzero return makes SQLite abandon the running statement; outside a guard, or before the
    // deadline, 0 lets it go on. The object is named now, so stopText can say what was stopped.
    Current &limits = static_cast<Connection *>(connection)->m_limits;
    if (!limits.active || !limits.deadline.hasExpired())
        return 0;
    limits.stopped = Current::TooLong;
    limits.object = limits.nameObject();
    return 1;
}

// Bytes add up over the whole outermost guard; reaching the limit exactly is allowed. With a 64 MB
// limit, 63 MB held plus 2 MB gives 65 MB, which throws TooLarge.
void Connection::hold(qint64 bytes)
{
    if (!m_limits.active)
        return;
    m_limits.held += bytes;
    if (m_limits.held <= m_sizeLimit)
        return;
    m_limits.stopped = Current::TooLarge;
    m_limits.object = m_limits.nameObject();
    throw DataError(stopText());
}

// The size is shown in whole MB by shifting right 20 bits, so 100663296 becomes 96. The time is
// shown in seconds as a fraction, so 2500 ms becomes 2.5.
QString Connection::stopText() const
{
    const QString object = m_limits.object, name = fileName();
    if (m_limits.stopped == Current::TooLarge)
        return DataError::tr("reading \"%1\" in the database \"%2\" was stopped when it had read %3 MB; the table or "
                             "view may be built never to end")
            .arg(object, name, QString::number(m_sizeLimit >> 20));
    const QString seconds = QString::number(m_timeLimitMs / 1000.0);
    if (m_limits.work == Limits::Writing)
        return DataError::tr("writing to \"%1\" in the database \"%2\" did not finish within %3 seconds; a trigger "
                             "of the table may be built never to end")
            .arg(object, name, seconds);
    return DataError::tr("reading \"%1\" in the database \"%2\" did not finish within %3 seconds; the table or view "
                         "may be built never to end")
        .arg(object, name, seconds);
}
