// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Writes an edition database as large as a grown collection: `records`
// records in each of the seven content tables (title, question, answer and
// footnotes of realistic Persian lengths; one record in eight typed with
// Arabic yeh and kaf) and the seven companion tables with one caption each.
// The same records and seed always give the same content. The file is made
// under a temporary name and moved into place, replacing `path`; a failure
// throws std::runtime_error and leaves no file behind.
void writeBigDatabase(const std::string &path, int records, std::uint64_t seed = 1);
