# SPDX-License-Identifier: GPL-3.0-or-later
#
# The data layer's rooms: the shared types, the matching engine, the Access
# reader and the dataset layer over them. Qt Core, SQLite and libmdb only; the
# main build and the fuzz build both make them from here.
find_package(Threads REQUIRED) # titles are read ahead on a thread of their own
add_room(ostravel_common FOLDERS content/common LINKS Qt6::Core)
add_room(ostravel_matching FOLDERS content/matching BELOW ostravel_common)
add_room(ostravel_access FOLDERS content/access BELOW ostravel_common
  LINKS SQLite::SQLite3 PkgConfig::LIBMDB)
add_room(ostravel_data FOLDERS content
  BELOW ostravel_common ostravel_matching ostravel_access LINKS SQLite::SQLite3 Threads::Threads)
