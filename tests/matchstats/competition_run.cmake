# Runs matchstats' competition mode from its command line: one competition twice with the
# same seed (the same bytes both times, played to its end), and the refusals of a type, mode,
# parameter or result rule it does not know, each with a usage line and exit code 2.
foreach(run 1 2)
  execute_process(COMMAND ${PROGRAM} --competition 12 --result quick --seed 4 --quiet
                  RESULT_VARIABLE status OUTPUT_VARIABLE season_${run} ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "matchstats --competition failed (${status}):\n${season_${run}}\n${errors}")
  endif()
endforeach()
if(NOT season_1 STREQUAL season_2)
  message(FATAL_ERROR "the same seed gave two seasons:\n${season_1}\n---\n${season_2}")
endif()
if(NOT season_1 MATCHES "end of competition after 62 fixtures")
  message(FATAL_ERROR "the season did not end:\n${season_1}")
endif()
foreach(bad "99" "15" "9;--mode;3" "2;--param;8" "13;--param;1" "10;--result;home" "11;--overs;0")
  execute_process(COMMAND ${PROGRAM} --competition ${bad} --quiet
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 2 OR NOT errors MATCHES "usage: matchstats")
    message(FATAL_ERROR "matchstats --competition ${bad} was not refused (${status}):\n${output}\n${errors}")
  endif()
endforeach()
message("${season_1}")
