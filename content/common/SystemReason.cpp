// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/common/SystemReason.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

// The English texts are glibc's and SQLite's own, so an English reader
// reads exactly what the system says.
struct Words {
    int code;
    const char *text;
};

// Each English text is marked for Qt's translation tools only; tr() looks it up at run time, in
// the SystemReason context. A code that is in neither table gets no words of ours.
constexpr Words systemWords[] = {
    {ENOENT, QT_TRANSLATE_NOOP("SystemReason", "No such file or directory")},
    {EACCES, QT_TRANSLATE_NOOP("SystemReason", "Permission denied")},
    {EPERM, QT_TRANSLATE_NOOP("SystemReason", "Operation not permitted")},
    {EROFS, QT_TRANSLATE_NOOP("SystemReason", "Read-only file system")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemReason", "No space left on device")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemReason", "Disk quota exceeded")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemReason", "Device or resource busy")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemReason", "Is a directory")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemReason", "Not a directory")},
    {EIO, QT_TRANSLATE_NOOP("SystemReason", "Input/output error")},
};

// The entries are keyed by SQLite's primary result codes. ofSqlite masks an extended code down to
// its primary code before it looks here.
constexpr Words sqliteWords[] = {
    {SQLITE_FULL, QT_TRANSLATE_NOOP("SystemReason", "database or disk is full")},
    {SQLITE_BUSY, QT_TRANSLATE_NOOP("SystemReason", "database is locked")},
    {SQLITE_LOCKED, QT_TRANSLATE_NOOP("SystemReason", "database table is locked")},
    {SQLITE_NOTADB, QT_TRANSLATE_NOOP("SystemReason", "file is not a database")},
    {SQLITE_READONLY, QT_TRANSLATE_NOOP("SystemReason", "attempt to write a readonly database")},
    {SQLITE_CANTOPEN, QT_TRANSLATE_NOOP("SystemReason", "unable to open database file")},
    {SQLITE_PERM, QT_TRANSLATE_NOOP("SystemReason", "access permission denied")},
    {SQLITE_CORRUPT, QT_TRANSLATE_NOOP("SystemReason", "database disk image is malformed")},
    {SQLITE_IOERR, QT_TRANSLATE_NOOP("SystemReason", "disk I/O error")},
    {SQLITE_NOMEM, QT_TRANSLATE_NOOP("SystemReason", "out of memory")},
};

// A linear search in which the first entry with the code wins. It returns nullptr when the code is
// absent, so the caller falls back to the system's or SQLite's own text.
template <std::size_t N>
const char *wordsFor(const Words (&table)[N], int code)
{
    for (const Words &words : table)
        if (words.code == code)
            return words.text;
    return nullptr;
}

} // namespace

QString SystemReason::ofErrno(int code)
{
    if (const char *words = wordsFor(systemWords, code))
        return tr(words);
    // For a code without words of ours, strerror's text is decoded from the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(code));
}

// It matches the text against both strerror's text and the QIODevice translation of each known
// number. Text that matches neither comes back unchanged.
QString SystemReason::ofSystemText(const QString &text)
{
    // Qt's file error texts are strerror's text of the error number, or for
    // the commonest numbers Qt's own translation of it.
    for (const Words &words : systemWords)
        if (text == QString::fromLocal8Bit(std::strerror(words.code))
            || text == QCoreApplication::translate("QIODevice", words.text))
            return tr(words.text);
    return text;
}

QString SystemReason::ofSqlite(int code, const char *message)
{
    const char *generic = sqlite3_errstr(code);
    // The detail is kept only where SQLite's message differs from the generic text of the code.
    // When sqlite3_errmsg just repeats "database is locked", no brackets follow.
    const QString detail = message && std::strcmp(message, generic) != 0 ? QString::fromUtf8(message) : QString();
    // The & 0xff takes the primary code of an extended one. SQLITE_IOERR_READ (266) becomes 10,
    // SQLITE_IOERR, and so reads "disk I/O error".
    const char *words = wordsFor(sqliteWords, code & 0xff);
    if (!words)
        return detail.isEmpty() ? QString::fromUtf8(generic) : detail;
    // A message that says more is put in brackets, for example "disk I/O error (detail)". The %1
    // and %2 let a translation reorder the two parts.
    return detail.isEmpty() ? tr(words) : tr("%1 (%2)").arg(tr(words), detail);
}
