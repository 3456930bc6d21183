# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every edition is one folder, editions/<program>/, holding its facts in
# edition.json, its background picture and the SQL text of its sample. This
# reads the data files, so that the programs, their samples, their desktop
# files and the help page's table come from the folder alone. It sets
#   EDITIONS                      the programs in delivery order
#   <program>_DATABASE            the database file's name (kalam.mdb)
#   <program>_NAME, _NAME_FA      what the menu calls it, in English and Persian
#   <program>_COMMENT, _COMMENT_FA
#   <program>_TOPICS_FA           the help page's list of its topics
#   EDITION_FILES                 the data files
file(GLOB EDITION_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/editions/*/edition.json)
set(ordered)
foreach(file IN LISTS EDITION_FILES)
  file(READ ${file} json)
  string(JSON program GET "${json}" program)
  get_filename_component(folder ${file} DIRECTORY)
  get_filename_component(folder ${folder} NAME)
  if(NOT program STREQUAL folder)
    message(FATAL_ERROR "${file}: the program is \"${program}\" but the folder is \"${folder}\"")
  endif()
  string(JSON order GET "${json}" order)
  list(APPEND ordered "${order}:${program}")
  string(JSON ${program}_DATABASE GET "${json}" database)
  if(NOT ${program}_DATABASE MATCHES "^[A-Za-z0-9_]+\\.mdb$")
    message(FATAL_ERROR "${file}: the database is a plain name ending in .mdb")
  endif()
  foreach(field name comment)
    string(TOUPPER ${field} FIELD)
    string(JSON ${program}_${FIELD} GET "${json}" ${field} en)
    string(JSON ${program}_${FIELD}_FA GET "${json}" ${field} fa)
  endforeach()
  string(JSON ${program}_TOPICS_FA GET "${json}" help topics)
endforeach()
list(SORT ordered COMPARE NATURAL)
set(EDITIONS)
foreach(entry IN LISTS ordered)
  string(REGEX REPLACE "^[0-9]+:" "" program ${entry})
  list(APPEND EDITIONS ${program})
endforeach()
