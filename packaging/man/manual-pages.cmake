# SPDX-License-Identifier: GPL-3.0-or-later
# A manual page for every installed program, made by help2man from the
# program's own --help and --version (in English), with the sections --help
# does not give: the files, the keys (from keys.txt, one table for every
# edition), where to report bugs and the copyright.
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(STATUS "help2man not found: no manual pages (scripts/install-deps.sh installs it)")
  return()
endif()

set(MAN_DIR ${CMAKE_CURRENT_BINARY_DIR}/man)
set(KEYS_SOURCE ${CMAKE_CURRENT_LIST_DIR}/keys.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KEYS_SOURCE})

# roff text: backslashes doubled, a leading dot or quote kept from starting a request.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(keys_section "[KEYS]\n")
file(STRINGS ${KEYS_SOURCE} key_lines REGEX "^[^#]")
foreach(line IN LISTS key_lines)
  if(NOT line MATCHES "^([^\t]+)\t+(.+)$")
    message(FATAL_ERROR "packaging/man/keys.txt: no tab between key and meaning in: ${line}")
  endif()
  roff_text(key "${CMAKE_MATCH_1}")
  roff_text(meaning "${CMAKE_MATCH_2}")
  string(APPEND keys_section ".TP\n\\fB${key}\\fR\n${meaning}\n")
endforeach()
set(bugs_section "[REPORTING BUGS]\nReport bugs at ${OSTRAVEL_BUGTRACKER}\n")
set(copyright_section "[COPYRIGHT]\nCopyright ${OSTRAVEL_COPYRIGHT_YEARS} ${OSTRAVEL_DEVELOPER}.\n.br\n\
License GPL-3.0-or-later <https://www.gnu.org/licenses/gpl.html>.\n.br\n\
The sample collections are dedicated to the public domain (CC0-1.0).\n")

# The date of the pages is the release's, so that the same sources give the same pages.
execute_process(COMMAND date -u -d "${OSTRAVEL_RELEASE_TIME}" +%s
  OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE date_failed)
if(date_failed)
  message(FATAL_ERROR "cannot read the release date \"${OSTRAVEL_RELEASE_TIME}\" of the changelog")
endif()

# Makes build/packaging/man/<program>.1.gz and installs it.
function(add_manual_page program name_line sections)
  set(include_file ${MAN_DIR}/${program}.h2m)
  file(GENERATE OUTPUT ${include_file} CONTENT "${sections}")
  set(page ${MAN_DIR}/${program}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env LANGUAGE= LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH=${release_epoch}
      ${HELP2MAN} --no-info --section=1 --name=${name_line} --include=${include_file}
      --output=${page} $<TARGET_FILE:${program}>
    COMMAND gzip -9 -n -f ${page}
    DEPENDS ${program} ${include_file}
    COMMENT "Making the manual page of ${program}"
    VERBATIM)
  add_custom_target(${program}_manual_page ALL DEPENDS ${page}.gz)
  add_dependencies(manual_pages ${program}_manual_page)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

add_custom_target(manual_pages)
foreach(edition IN LISTS EDITIONS)
  set(files_section "[FILES]\n\
.TP\n\\fI./${${edition}_DATABASE}\\fR\n\
The collection opened when no file is named: in the folder the program is started from.\n\
.TP\n\\fI~/.local/share/ostravel/${edition}/${${edition}_DATABASE}\\fR\n\
The reader's own copy, opened with \\fB\\-\\-user\\-folder\\fR (under \\fI$XDG_DATA_HOME\\fR when that is set);\n\
on the first start it is copied from the sample.\n\
.TP\n\\fI/usr/share/ostravel/${edition}/${${edition}_DATABASE}\\fR\n\
The sample collection; never written.\n\
.TP\n\\fI/usr/share/ostravel/help/index.html\\fR\n\
The help page, opened by the logo and the plaque at the bottom of the window.\n")
  set(see_also "[SEE ALSO]\n\\fBostravel\\-mdb2sqlite\\fR(1)\n")
  add_manual_page(${edition} "${${edition}_NAME}: ${${edition}_COMMENT}"
    "${files_section}${keys_section}${bugs_section}${copyright_section}${see_also}")
endforeach()
list(JOIN EDITIONS "\\fR(1), \\fB" edition_pages)
add_manual_page(ostravel-mdb2sqlite "make an editable SQLite copy of a Microsoft Access collection"
  "${bugs_section}${copyright_section}[SEE ALSO]\n\\fB${edition_pages}\\fR(1)\n")
