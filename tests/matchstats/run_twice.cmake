# Runs matchstats twice on one short match with the same seed (played and quick) and fails
# unless both runs print the same bytes, exit cleanly and report scorecards that add up. The
# sanitizer tree's short form plays two overs of each match in place of four.
set(max_overs 4)
if(NOT "$ENV{TV_SHORT_MATCHES}" STREQUAL "" AND NOT "$ENV{TV_SHORT_MATCHES}" STREQUAL "0")
  set(max_overs 2)
endif()
foreach(run 1 2)
  execute_process(COMMAND ${PROGRAM} --format 10,odi --matches 1 --max-overs ${max_overs} --seed 7 --quiet
                  RESULT_VARIABLE status OUTPUT_VARIABLE played_${run} ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "matchstats failed (${status}):\n${played_${run}}\n${errors}")
  endif()
  execute_process(COMMAND ${PROGRAM} --format 10,odi,firstclass,test --matches 2 --seed 7 --quick --csv --quiet
                  RESULT_VARIABLE status OUTPUT_VARIABLE quick_${run} ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "matchstats --quick failed (${status}):\n${quick_${run}}\n${errors}")
  endif()
endforeach()
if(NOT played_1 STREQUAL played_2)
  message(FATAL_ERROR "the same seed gave two tables:\n${played_1}\n---\n${played_2}")
endif()
if(NOT quick_1 STREQUAL quick_2)
  message(FATAL_ERROR "the same seed gave two quick tables:\n${quick_1}\n---\n${quick_2}")
endif()
if(NOT played_1 MATCHES "scorecards: all [0-9]+ innings add up")
  message(FATAL_ERROR "the played match's scorecards:\n${played_1}")
endif()
message("${played_1}${quick_1}")
