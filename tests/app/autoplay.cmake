# The bot plays from a fresh data folder: every story level in order, each cleared within its
# game-time limit (the exit status says so), then both hunts with a score above zero.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --autoplay --record ${WORK}/run.rep
  RESULT_VARIABLE status OUTPUT_VARIABLE table ERROR_VARIABLE err)
message(STATUS "autoplay:\n${table}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "autoplay failed (status ${status}):\n${table}\n${err}")
endif()

foreach(level Level01 Level02 Level03 Level04 Level05 Level06 Level07 Level08 Level09 Level10 Level11 Level12)
  if(NOT table MATCHES "\n${level} +[0-9.]+ +[0-9]+ +[0-9]+  cleared\n")
    message(FATAL_ERROR "${level} was not cleared:\n${table}")
  endif()
endforeach()
foreach(hunt DayHunt NightHunt)
  if(NOT table MATCHES "\n${hunt} +[0-9.]+ +[0-9]+ +[0-9]+  scored [1-9][0-9]*")
    message(FATAL_ERROR "${hunt} scored nothing:\n${table}")
  endif()
endforeach()
# The story levels come in build order, before the hunts.
string(FIND "${table}" "Level01" first)
string(FIND "${table}" "Level12" last)
string(FIND "${table}" "DayHunt" day)
if(NOT first LESS last OR NOT last LESS day)
  message(FATAL_ERROR "the levels were played out of order:\n${table}")
endif()

# Each clear went out through its Continue button: the twelve levels unlocked them all.
file(READ ${WORK}/data/prefs.txt prefs)
if(NOT prefs MATCHES "levelsUnlocked=13")
  message(FATAL_ERROR "the clears were not stored: ${prefs}")
endif()

# The bot played through input alone (the menus' buttons included): its recorded input, played
# back with no bot, reproduces the run frame by frame.
execute_process(COMMAND ${SAURIA} --headless --replay ${WORK}/run.rep --verify
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT "${out}${err}" MATCHES "replay verified")
  message(FATAL_ERROR "the replay of the bot's run did not verify (status ${status}):\n${out}\n${err}")
endif()

# One level by build index, and a refused argument.
execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/one --autoplay 2
  RESULT_VARIABLE status OUTPUT_VARIABLE table)
if(NOT status EQUAL 0 OR NOT table MATCHES "\nLevel02 .* cleared\n" OR table MATCHES "Level01")
  message(FATAL_ERROR "autoplay 2 did not play level 2 alone (status ${status}):\n${table}")
endif()
# A soak's pass count: the wall-clock span is over after the first pass.
execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/soak --autoplay 3 --autoplay-for 0.001
  RESULT_VARIABLE status OUTPUT_VARIABLE table)
if(NOT status EQUAL 0 OR NOT table MATCHES "^pass 1 .*Level03 .* cleared\npasses 1, levels passed 1 of 1\n$")
  message(FATAL_ERROR "autoplay-for did not play one pass (status ${status}):\n${table}")
endif()
execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/bad --autoplay MainMenu
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "\"MainMenu\" is neither a story level nor a hunt")
  message(FATAL_ERROR "autoplay MainMenu was not refused clearly (status ${status}): ${err}")
endif()

# A single level is loaded directly, and the recording says so: recorded, a story level and a
# hunt each replay frame by frame.
foreach(level 3 NightHunt)
  file(REMOVE_RECURSE ${WORK}/rec-${level})
  execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/rec-${level} --autoplay ${level}
                          --record ${WORK}/${level}.rep RESULT_VARIABLE status OUTPUT_VARIABLE table)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "autoplay ${level} failed (status ${status}):\n${table}")
  endif()
  execute_process(COMMAND ${SAURIA} --headless --replay ${WORK}/${level}.rep --verify
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT "${out}${err}" MATCHES "replay verified")
    message(FATAL_ERROR "the replay of autoplay ${level} did not verify (status ${status}):\n${out}\n${err}")
  endif()
endforeach()
