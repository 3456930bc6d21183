// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct EditionProfile;

// Where an installed edition keeps the reader's database: a folder of their
// own under the XDG data home, ~/.local/share/ostravel/<edition>/.
namespace UserFolder {

QString path(const EditionProfile &edition);

// Makes the edition's folder, copies the sample database into it unless a
// file of that name is already there (the sample itself is only read, and the
// copy is made writable for the reader), and makes the folder the working
// directory. Without a sample the folder is entered as it is. Returns an
// error text, or nothing on success.
QString enter(const EditionProfile &edition, const QString &sampleDatabase);

} // namespace UserFolder
