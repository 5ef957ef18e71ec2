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

# Broken and hostile files met by breaking the game on purpose.
# A recording cut anywhere (a crash, a --record onto a full disk) plays with --force up to its
# last whole frame, every hash before it verified; level 1's state hashes are most of the file.
file(SIZE ${REPLAY} size)
foreach(k RANGE 1 19)
  math(EXPR at "${size} * ${k} / 20")
  execute_process(COMMAND head -c ${at} ${REPLAY} OUTPUT_FILE ${WORK}/cut.sauria-replay)
  run_sauria(ARGS --headless --replay ${WORK}/cut.sauria-replay --force --verify STATUS status OUT out)
  if(NOT status EQUAL 0 OR NOT out MATCHES "replay verified")
    message(FATAL_ERROR "the recording cut at byte ${at} of ${size} did not play with --force (${status}): ${out}")
  endif()
endforeach()

# A header asking for a tiny physics step with ten-second frames (more steps a frame than the
# world runs) is refused before anything plays. The step follows the magic, the format version,
# the game version, the content hash, the seed (one byte) and the frame time.
execute_process(COMMAND ${SAURIA} --version OUTPUT_VARIABLE version)
string(REGEX MATCH "[0-9][^ \n]*" version "${version}")
string(LENGTH "${version}" length)
math(EXPR step_at "27 + ${length}")
math(EXPR rest_at "${step_at} + 17")
# 1e-4 and 10.0 as little-endian doubles.
execute_process(COMMAND sh -c "head -c ${step_at} '${REPLAY}'; printf '\\055\\103\\034\\353\\342\\066\\032\\077\\000\\000\\000\\000\\000\\000\\044\\100'; tail -c +${rest_at} '${REPLAY}'"
  OUTPUT_FILE ${WORK}/tiny-step.sauria-replay)
run_sauria(ARGS --headless --replay ${WORK}/tiny-step.sauria-replay STATUS status OUT out)
if(NOT status EQUAL 1 OR NOT out MATCHES "at byte ${step_at}: the longest frame \\(10.0+ s\\) holds more than 32 physics steps")
  message(FATAL_ERROR "a header of a tiny step and long frames was not refused (${status}): ${out}")
endif()

# Empty files: an empty replay is refused as not one; an empty file in the data folder is
# recorded, and given back, empty.
file(WRITE ${WORK}/empty.sauria-replay "")
run_sauria(ARGS --headless --replay ${WORK}/empty.sauria-replay --force STATUS status OUT out)
if(NOT status EQUAL 1 OR NOT out MATCHES "empty.sauria-replay: at byte 0: the file ends inside the magic")
  message(FATAL_ERROR "an empty replay was not refused clearly (${status}): ${out}")
endif()
file(REMOVE_RECURSE ${WORK}/with-empty ${WORK}/empty-back)
file(WRITE ${WORK}/with-empty/notes.txt "")
file(WRITE ${WORK}/short.script "frames 30\n")
run_sauria(ARGS --headless --data-dir ${WORK}/with-empty --script ${WORK}/short.script
                --record ${WORK}/with-empty.sauria-replay STATUS status OUT out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a run over an empty data file was not recorded (${status}): ${out}")
endif()
run_sauria(ARGS --headless --replay ${WORK}/with-empty.sauria-replay --data-dir ${WORK}/empty-back --verify
           STATUS status OUT out)
file(SIZE ${WORK}/empty-back/notes.txt back)
if(NOT status EQUAL 0 OR NOT back EQUAL 0)
  message(FATAL_ERROR "an empty data file did not replay (${status}, ${back} bytes): ${out}")
endif()
