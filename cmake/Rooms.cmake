# SPDX-License-Identifier: GPL-3.0-or-later
#
# The code is built room by room, each room one library that may include its
# own folders and the rooms it links, and nothing else. The compiler finds a
# room's headers through a folder of links made for it under build/walls/, so
# an include of a higher room is a "No such file" error at build time, not a
# review comment.
#
#   add_room(<target> FOLDERS <folder>... [BELOW <room>...] [LINKS <library>...])
#
# FOLDERS are source folders relative to the project root (their *.cpp and *.h,
# not their sub-folders); BELOW are the lower rooms it may use; LINKS the
# outside libraries it may use. A room without a .cpp is header-only.
get_filename_component(OSTRAVEL_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(add_room target)
  cmake_parse_arguments(ROOM "" "" "FOLDERS;BELOW;LINKS;EXCLUDE" ${ARGN})
  set(sources)
  set(compiled)
  foreach(folder IN LISTS ROOM_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${OSTRAVEL_ROOT}/${folder}/*.h)
    file(GLOB found_cpp CONFIGURE_DEPENDS ${OSTRAVEL_ROOT}/${folder}/*.cpp)
    foreach(excluded IN LISTS ROOM_EXCLUDE)
      list(REMOVE_ITEM found_cpp ${OSTRAVEL_ROOT}/${excluded})
    endforeach()
    list(APPEND sources ${found} ${found_cpp})
    list(APPEND compiled ${found_cpp})
  endforeach()

  set(view ${CMAKE_BINARY_DIR}/walls/${target})
  file(REMOVE_RECURSE ${view})
  foreach(folder IN LISTS ROOM_FOLDERS)
    get_filename_component(parent ${view}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${OSTRAVEL_ROOT}/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()

  if(compiled)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${view})
    target_link_libraries(${target} PUBLIC ${ROOM_BELOW} ${ROOM_LINKS})
    target_compile_options(${target} PUBLIC -Wall -Wextra -Wno-missing-field-initializers)
  else()
    add_library(${target} INTERFACE ${sources})
    target_include_directories(${target} INTERFACE ${view})
    target_link_libraries(${target} INTERFACE ${ROOM_BELOW} ${ROOM_LINKS})
  endif()
endfunction()
