#pragma once

#include "content/AccessTables.h"

#include <QByteArray>
#include <QString>

// The bytes of a whole SQLite database file, held in memory from sqlite3_malloc,
// ready for sqlite3_deserialize or to be written out as a file.
class DatabaseImage
{
public:
    DatabaseImage() = default;
    DatabaseImage(unsigned char *data, qint64 size) : m_data(data), m_size(size) {}
    ~DatabaseImage();
    DatabaseImage(DatabaseImage &&other) noexcept;
    DatabaseImage &operator=(DatabaseImage &&other) noexcept;
    DatabaseImage(const DatabaseImage &) = delete;
    DatabaseImage &operator=(const DatabaseImage &) = delete;

    const unsigned char *data() const { return m_data; }
    qint64 size() const { return m_size; }
    unsigned char *release();  // the caller frees it with sqlite3_free

private:
    unsigned char *m_data = nullptr;
    qint64 m_size = 0;
};

// Whether a file's first bytes are those of an Access database (Jet 3 or 4,
// "Standard Jet DB", or ACE, "Standard ACE DB", at offset 4).
bool isAccessHeader(const QByteArray &head);

// Every table of the Access file at `path` as an SQLite database image
// (copyAccessTables). libmdb reads the file in a child process, so a damaged
// file that makes it crash or loop ends that process, not the program; the
// reason comes back as a DataError in words ("the Access file is damaged: ...").
DatabaseImage readAccessFile(const QString &path, const AccessCopyOptions &options = {});
