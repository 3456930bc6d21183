// SPDX-License-Identifier: GPL-3.0-or-later
// makebigdb RECORDS DB_FILE [SEED]
// Writes an edition database with RECORDS records in each content table, for
// measuring the program at the sizes a collection grows to.
#include "bigdatabase/BigDatabase.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

int main(int argc, char **argv)
{
    char *end = nullptr;
    const long records = argc >= 3 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc < 3 || argc > 4 || *end != '\0' || records < 0 || records > 10'000'000) {
        std::fprintf(stderr, "usage: makebigdb RECORDS DB_FILE [SEED]\n");
        return 2;
    }
    const std::uint64_t seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const auto start = std::chrono::steady_clock::now();
    try {
        writeBigDatabase(argv[2], int(records), seed);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "makebigdb: %s\n", e.what());
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%s: %ld records per content table, %.1f MB, %.1f s\n", argv[2], records,
                double(std::filesystem::file_size(argv[2])) / 1e6, took.count());
    return 0;
}
