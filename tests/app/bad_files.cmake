# A broken preferences file and a broken scene file: clear messages, no crash, nothing lost.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)

# 1. An unreadable preferences file is logged, moved aside and read as empty; the game runs on.
file(WRITE ${WORK}/data/prefs.txt "levelsUnlocked=12\nthis line is not a preference\n")
execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --seconds 0.5
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a bad preferences file stopped the game (status ${status}): ${err}")
endif()
if(NOT err MATCHES "prefs.txt" OR NOT err MATCHES "line 2")
  message(FATAL_ERROR "no clear message for the bad preferences file: ${err}")
endif()
if(NOT EXISTS ${WORK}/data/prefs.txt.bad)
  message(FATAL_ERROR "the bad preferences file was not kept aside")
endif()
file(READ ${WORK}/data/prefs.txt.bad kept)
if(NOT kept MATCHES "this line is not a preference")
  message(FATAL_ERROR "the kept copy lost the original bytes")
endif()

# 2. A broken scene file is refused with its file, object path and field; the run fails cleanly.
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
file(READ ${WORK}/content/scenes/Splash.json splash)
string(REPLACE "\"fontSize\": 120" "\"fontSize\": \"huge\"" splash "${splash}")
file(WRITE ${WORK}/content/scenes/Splash.json "${splash}")
execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --content ${WORK}/content --seconds 0.5
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "a broken scene file gave status ${status}: ${err}")
endif()
if(NOT err MATCHES "Splash.json: object \"Canvas/Title\": field \"Text.fontSize\": expected a number")
  message(FATAL_ERROR "unclear message for a broken scene file: ${err}")
endif()

# 3. What one run stores, the next run reads.
file(WRITE ${WORK}/store.script "pref levelsUnlocked 3\n")
file(WRITE ${WORK}/read.script "expect pref levelsUnlocked 3\n")
foreach(step store read)
  execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --script ${WORK}/${step}.script
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run '${step}' failed: ${err}")
  endif()
endforeach()
