# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmark once at a tiny size and checks that it ran and measured
# every figure. Never judges a time: a shared CI machine says nothing about speed.
execute_process(COMMAND ${BENCHMARK} --sizes 200 --runs 1 --external
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE code)
message("${output}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the benchmark failed (${code}):\n${errors}")
endif()
foreach(figure startup startup_floor memory memory_floor filter_letter filter_word filter_none filter_cancel
               filter_floor_letter filter_floor_word filter_floor_none filter_floor_cancel filter_redraw filter_frame
               search_answers search_floor move move_floor keystroke_external_letter keystroke_external_word
               keystroke_external_none keystroke_external_cancel keystroke_external_harness)
  if(NOT output MATCHES "\nRESULT ${figure}_200 [0-9]+\\.[0-9]+ (ms|MiB)\n")
    message(FATAL_ERROR "no RESULT line for ${figure}_200\n${errors}")
  endif()
endforeach()
