# Runs matchwatch over two overs with SDL's disk audio driver and checks that what would have
# been heard is not silence: the crowd bed starts with the match and loops through it.
# -DPROGRAM=matchwatch -DOUT=the file the driver writes (SDL_DISKAUDIOFILE names it too).
file(REMOVE ${OUT})
execute_process(COMMAND ${PROGRAM} --max-overs 2 --quiet RESULT_VARIABLE iResult OUTPUT_VARIABLE sOutput
                ERROR_VARIABLE sErrors)
if(NOT iResult EQUAL 0)
  message(FATAL_ERROR "matchwatch ended with ${iResult}:\n${sOutput}\n${sErrors}")
endif()
if(NOT sOutput MATCHES "ended: the overs asked for ended")
  message(FATAL_ERROR "matchwatch did not play its two overs:\n${sOutput}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "The disk audio driver wrote nothing (${OUT})")
endif()
file(SIZE ${OUT} iBytes)
# Silence is written as zero bytes: one other byte is a sound heard.
file(READ ${OUT} sHex HEX)
string(REGEX MATCH "[1-9a-f]" sHeard "${sHex}")
if(iBytes EQUAL 0 OR sHeard STREQUAL "")
  message(FATAL_ERROR "The two overs were silent (${iBytes} bytes of output, all zero)")
endif()
message(STATUS "${iBytes} bytes of output, not silent")
