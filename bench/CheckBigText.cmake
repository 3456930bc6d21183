# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the huge-answer benchmark once on small answers and checks that every
# figure was measured. Never judges a time.
execute_process(COMMAND ${BIGTEXT} --megabytes 0.3 --runs 1 --limit 60
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE code)
message("${output}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the benchmark failed (${code}):\n${errors}")
endif()
foreach(kind para lines)
  foreach(action show click key_start scroll_page scroll_middle key_middle scroll_end key_end key_enter backspace
                 select_all copy find write)
    if(NOT output MATCHES "RESULT bigtext_${action}_${kind} [0-9]+\\.[0-9]+ ms\n")
      message(FATAL_ERROR "no RESULT line for bigtext_${action}_${kind}\n${errors}")
    endif()
  endforeach()
endforeach()
