# A scripted run through the menus, level 1 and the day hunt, recorded once; its replay is the
# same run: 20 headless replays verify every state hash and end in one final state, the same
# dump as the recording's; another --frame-time changes nothing; a field changed during a replay
# only is found at the first hash after it, with its object, and with its field given the
# recording's dump of that frame. A replay of other content is refused, naming both, and a
# file of another format with the byte where it goes wrong.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
set(REPLAY ${WORK}/run.sauria-replay)

function(run_sauria)
  cmake_parse_arguments(R "" "STATUS;OUT" "ARGS" ${ARGN})
  execute_process(COMMAND ${SAURIA} ${R_ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${R_STATUS} ${status} PARENT_SCOPE)
  set(${R_OUT} "${out}${err}" PARENT_SCOPE)
endfunction()

run_sauria(ARGS --headless --seed 5 --data-dir ${WORK}/data --script ${SCRIPT} --record ${REPLAY}
                --dump ${WORK}/recorded.json STATUS status OUT out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the recorded run failed: ${out}")
endif()
file(READ ${WORK}/recorded.json recorded)

set(final "")
foreach(i RANGE 1 20)
  run_sauria(ARGS --headless --replay ${REPLAY} --verify --dump ${WORK}/replayed.json STATUS status OUT out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "replay ${i} failed (${status}): ${out}")
  endif()
  if(NOT out MATCHES "replay verified: ([0-9]+) frames, ([0-9]+) state hashes match; final state ([0-9a-f]+)")
    message(FATAL_ERROR "replay ${i} did not say what it verified: ${out}")
  endif()
  if(CMAKE_MATCH_2 LESS 20)
    message(FATAL_ERROR "replay ${i} checked only ${CMAKE_MATCH_2} hashes over ${CMAKE_MATCH_1} frames")
  endif()
  if(final STREQUAL "")
    set(final ${CMAKE_MATCH_3})
    set(frames ${CMAKE_MATCH_1})
    file(READ ${WORK}/replayed.json replayed)
    if(NOT replayed STREQUAL recorded)
      message(FATAL_ERROR "the replay's final dump differs from the recorded run's")
    endif()
  elseif(NOT final STREQUAL CMAKE_MATCH_3)
    message(FATAL_ERROR "replay ${i} ended in state ${CMAKE_MATCH_3}, the first in ${final}")
  endif()
endforeach()
file(WRITE ${WORK}/final-hash.txt "${final}\n")

# The recorded frame times, whatever --frame-time says.
run_sauria(ARGS --headless --replay ${REPLAY} --verify --frame-time 0.05 --dump ${WORK}/slow.json STATUS status OUT out)
if(NOT status EQUAL 0 OR NOT out MATCHES "final state ${final}")
  message(FATAL_ERROR "a replay at --frame-time 0.05 did not play the recorded frames (${status}): ${out}")
endif()

# Level 1 is under way by frame 1000: the walking speed changed before it shows at frame 1020.
set(tamper --replay-tamper "1000 set FirstPersonController.m_WalkSpeed 9")
run_sauria(ARGS --headless --replay ${REPLAY} --verify ${tamper} STATUS status OUT out)
if(NOT status EQUAL 3 OR NOT out MATCHES "parts from its recording at frame 1020:"
   OR NOT out MATCHES "object PLAYER: differs" OR NOT out MATCHES "FirstPersonController.m_WalkSpeed = 9")
  message(FATAL_ERROR "a changed field was not reported at frame 1020 (${status}): ${out}")
endif()
run_sauria(ARGS --headless --replay ${REPLAY} --dump-frame 1020 --dump ${WORK}/at1020.json STATUS status OUT out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--dump-frame failed: ${out}")
endif()
run_sauria(ARGS --headless --replay ${REPLAY} --verify --against ${WORK}/at1020.json ${tamper} STATUS status OUT out)
if(NOT status EQUAL 3 OR NOT out MATCHES "PLAYER: FirstPersonController.m_WalkSpeed: recorded 5[.0]*, replayed 9")
  message(FATAL_ERROR "--against did not name the field that differs (${status}): ${out}")
endif()

# Other content: refused, naming the recorded and the present content.
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
file(APPEND ${WORK}/content/build.json " ")
run_sauria(ARGS --headless --replay ${REPLAY} --content ${WORK}/content STATUS status OUT out)
if(status EQUAL 0 OR NOT out MATCHES "recorded with content [0-9a-f]+; this content is [0-9a-f]+")
  message(FATAL_ERROR "a replay of other content was not refused (${status}): ${out}")
endif()
run_sauria(ARGS --headless --replay ${REPLAY} --content ${WORK}/content --force --verify STATUS status OUT out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--force did not play the replay over the same content with a space more: ${out}")
endif()

# A file that is not a replay of this format: refused with where and why, before anything runs.
file(WRITE ${WORK}/bad.sauria-replay "SAURIARPx")
run_sauria(ARGS --headless --replay ${WORK}/bad.sauria-replay STATUS status OUT out)
if(NOT status EQUAL 1 OR NOT out MATCHES "refused: .*bad.sauria-replay: at byte 8: format version 120 ")
  message(FATAL_ERROR "a replay of another format was not refused with its offset (${status}): ${out}")
endif()

# A data folder that holds a game's files is not written over by a replay's starting files.
file(REMOVE_RECURSE ${WORK}/kept)
file(WRITE ${WORK}/kept/prefs.txt "levelsUnlocked=int:7\n")
run_sauria(ARGS --headless --replay ${REPLAY} --data-dir ${WORK}/kept STATUS status OUT out)
file(READ ${WORK}/kept/prefs.txt kept)
if(NOT status EQUAL 1 OR NOT out MATCHES "holds a game's data" OR NOT kept STREQUAL "levelsUnlocked=int:7\n")
  message(FATAL_ERROR "a replay wrote over a data folder in use (${status}): ${out}")
endif()

# A run played with a gamepad alone (plugged in, sticks and buttons) replays to the same hashes.
file(REMOVE_RECURSE ${WORK}/pad)
run_sauria(ARGS --headless --seed 3 --data-dir ${WORK}/pad --script ${PAD_SCRIPT} --record ${WORK}/pad.sauria-replay
           STATUS status OUT out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the gamepad run failed: ${out}")
endif()
run_sauria(ARGS --headless --replay ${WORK}/pad.sauria-replay --verify STATUS status OUT out)
if(NOT status EQUAL 0 OR NOT out MATCHES "replay verified")
  message(FATAL_ERROR "the gamepad run did not replay alike (${status}): ${out}")
endif()
