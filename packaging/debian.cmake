# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian changelog and the machine-readable copyright file, installed in
# share/doc/ostravel/. The newest changelog entry names the release: its
# version must be the project's, and its date is the release date of the
# AppStream metadata and the date of the manual pages.
set(CHANGELOG_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CHANGELOG_SOURCE})
file(STRINGS ${CHANGELOG_SOURCE} changelog_lines)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^ostravel \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/debian/changelog.in: the first line names no version")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/debian/changelog.in describes ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}: "
    "add an entry for the new version")
endif()
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(release_day ${CMAKE_MATCH_1})
    set(release_month ${CMAKE_MATCH_2})
    set(release_year ${CMAKE_MATCH_3})
    string(REGEX REPLACE "^ -- .*  " "" OSTRAVEL_RELEASE_TIME "${line}")
    break()
  endif()
endforeach()
if(NOT release_year)
  message(FATAL_ERROR "packaging/debian/changelog.in: the newest entry has no trailer line with a date")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${release_month} month_index)
math(EXPR month_number "${month_index} + 1")
string(LENGTH "${month_number}" length)
if(length EQUAL 1)
  set(month_number 0${month_number})
endif()
string(LENGTH "${release_day}" length)
if(length EQUAL 1)
  set(release_day 0${release_day})
endif()
set(RELEASE_DATE ${release_year}-${month_number}-${release_day})

set(DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ostravel)
configure_file(debian/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)
configure_file(debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
# Compressed as Debian keeps changelogs: best compression, no name or time stamp inside.
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -f -k ${CMAKE_CURRENT_BINARY_DIR}/changelog
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DESTINATION ${DOC_DESTINATION})
