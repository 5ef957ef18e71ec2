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

# 3. Hostile scene files: each refused with its message, the run failing cleanly, never a crash.
string(REPEAT [=[{"name": "L", "children": []=] 20000 open)
string(REPEAT "]}" 20000 close)
set(deep_objects_text "{\"objects\": [${open}{\"name\": \"Deep\"}${close}]}")
set(deep_objects_message [=[Splash.json: line 1: brackets nest deeper than 200 levels]=])
string(REPEAT "[" 100000 open)
string(REPEAT "]" 100000 close)
set(deep_value_text "{\"objects\": [{\"name\": \"A\", \"position\": ${open}1${close}}]}")
set(deep_value_message [=[Splash.json: line 1: brackets nest deeper than 200 levels]=])
set(template_loop_text [=[{"objects": [{"name": "A", "children": [{"template": "templates/Loop.json"}]}]}]=])
set(template_loop_message [=[templates copy each other without end: templates/Loop.json -> templates/Echo.json -> templates/Loop.json]=])
set(huge_integer_text [=[{"objects": [{"name": "T", "components": [{"type": "Terrain", "octaves": 18446744073709551516}]}]}]=])
set(huge_integer_message [=[Splash.json: object "T": field "Terrain.octaves": expected a 32-bit integer]=])
set(huge_float_text [=[{"objects": [{"name": "T", "components": [{"type": "Terrain", "height": 1e39}]}]}]=])
set(huge_float_message [=[Splash.json: object "T": field "Terrain.height": expected a number within the range of a float]=])
set(unknown_mesh_text [=[{"objects": [{"name": "R", "components": [{"type": "MeshRenderer", "mesh": "unicorn"}]}]}]=])
set(unknown_mesh_message [=[Splash.json: object "R": field "MeshRenderer.mesh": no mesh named "unicorn"]=])
set(duplicate_key_text [=[{"objects": [{"name": "A", "shown": true, "shown": false}]}]=])
set(duplicate_key_message [=[Splash.json: duplicate key "shown" in object "A"]=])
set(ambiguous_path_text [=[{"objects": [{"name": "B", "components": [{"type": "Button", "onClick": [{"target": "P/C", "type": "Button", "call": "Click"}]}]},
  {"name": "P", "children": [{"name": "C", "components": [{"type": "Button"}]}, {"name": "C"}]}]}]=])
set(ambiguous_path_message [=[Splash.json: object "B": field "Button.onClick[0]": path "P/C" is ambiguous]=])
file(WRITE ${WORK}/content/templates/Loop.json [=[{"name": "Loop", "children": [{"template": "templates/Echo.json"}]}]=])
file(WRITE ${WORK}/content/templates/Echo.json [=[{"name": "Echo", "children": [{"template": "templates/Loop.json"}]}]=])
foreach(case deep_objects deep_value template_loop huge_integer huge_float unknown_mesh duplicate_key ambiguous_path)
  file(WRITE ${WORK}/content/scenes/Splash.json "${${case}_text}")
  execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --content ${WORK}/content --seconds 0.5
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "scene '${case}' gave status ${status}: ${err}")
  endif()
  string(FIND "${err}" "${${case}_message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "scene '${case}': no message \"${${case}_message}\" in: ${err}")
  endif()
endforeach()

# 4. What one run stores, the next run reads.
file(WRITE ${WORK}/store.script "pref levelsUnlocked 3\n")
file(WRITE ${WORK}/read.script "expect pref levelsUnlocked 3\n")
foreach(step store read)
  execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --script ${WORK}/${step}.script
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run '${step}' failed: ${err}")
  endif()
endforeach()

# 5. A broken bindings file is refused naming its line; the game does not start on it.
file(REMOVE_RECURSE ${WORK}/content)
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
file(WRITE ${WORK}/content/input.json "{\"play\": {\n  \"fire\": [\"R\"],\n  \"reload\": [\"R\"]\n}}\n")
execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --content ${WORK}/content --seconds 0.5
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "a broken bindings file gave status ${status}: ${err}")
endif()
if(NOT err MATCHES "input.json:3: R is already bound to fire")
  message(FATAL_ERROR "unclear message for a broken bindings file: ${err}")
endif()

# 6. Hostile data files: a preferences file of another editor, pipes where files should be, links
# out of the data and cache folders, and the dead temporaries of killed saves in every folder.
function(run_game name expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${WORK}/cache ${SAURIA} --headless ${ARGN}
    RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status STREQUAL "${expected}")
    message(FATAL_ERROR "${name}: status ${status}, not ${expected}: ${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()
file(WRITE ${WORK}/level.script "load Level01\nframes 2\n")
function(expect_in name text piece)
  string(FIND "${text}" "${piece}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: no \"${piece}\" in: ${text}")
  endif()
endfunction()

# CRLF line ends, no last line end and one bad line (its carriage return shown): only that line goes.
file(REMOVE_RECURSE ${WORK}/data)
file(WRITE ${WORK}/data/prefs.txt "levelsUnlocked=5\r\nMoneys=750\r\nHighScoreDayHunt=7\r50\r\nHighScoreNightHunt=40")
file(WRITE ${WORK}/kept.script "expect pref levelsUnlocked 5\nexpect pref Moneys 750\nexpect pref HighScoreNightHunt 40\nexpect pref HighScoreDayHunt null\n")
run_game(crlf_prefs 0 --data-dir ${WORK}/data --script ${WORK}/kept.script)
expect_in(crlf_prefs "${err}" "prefs.txt line 3: value '7\\r50' is not a whole number; the line is skipped")
if(NOT EXISTS ${WORK}/data/prefs.txt.bad)
  message(FATAL_ERROR "crlf_prefs: the file with the bad line was not kept aside")
endif()
run_game(crlf_prefs_again 0 --data-dir ${WORK}/data --script ${WORK}/kept.script)

# A pipe (FIFO) in place of a file: refused at once, naming it; the game runs on where it can.
file(REMOVE_RECURSE ${WORK}/data ${WORK}/cache ${WORK}/fifo)
file(MAKE_DIRECTORY ${WORK}/data ${WORK}/fifo)
foreach(file prefs.txt playerInfo.dat)
  execute_process(COMMAND mkfifo ${WORK}/data/${file})
  run_game(fifo_${file} 0 --data-dir ${WORK}/data --seconds 0.5)
  expect_in(fifo_${file} "${err}" "${WORK}/data/${file}: it is a pipe (FIFO), not a regular file")
  file(REMOVE ${WORK}/data/${file} ${WORK}/data/${file}.bad)
endforeach()
execute_process(COMMAND mkfifo ${WORK}/fifo/run.script ${WORK}/fifo/run.sauriareplay)
run_game(fifo_script 1 --data-dir ${WORK}/data --script ${WORK}/fifo/run.script)
expect_in(fifo_script "${err}" "${WORK}/fifo/run.script: cannot read: it is a pipe (FIFO)")
run_game(fifo_replay 1 --replay ${WORK}/fifo/run.sauriareplay)
expect_in(fifo_replay "${err}" "${WORK}/fifo/run.sauriareplay: it is a pipe (FIFO)")
file(REMOVE_RECURSE ${WORK}/content)
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
file(REMOVE ${WORK}/content/scenes/Splash.json)
execute_process(COMMAND mkfifo ${WORK}/content/scenes/Splash.json)
run_game(fifo_scene 1 --data-dir ${WORK}/data --content ${WORK}/content --seconds 0.5)
expect_in(fifo_scene "${err}" "Splash.json: cannot read: it is a pipe (FIFO)")
run_game(nav_cache_made 0 --data-dir ${WORK}/data --script ${WORK}/level.script)
file(GLOB meshes ${WORK}/cache/sauria/navmesh-*.bin)
if(NOT meshes)
  message(FATAL_ERROR "level 1 left no navigation cache in ${WORK}/cache/sauria")
endif()
file(REMOVE ${meshes})
foreach(mesh ${meshes})
  execute_process(COMMAND mkfifo ${mesh})
endforeach()
run_game(fifo_nav_cache 0 --data-dir ${WORK}/data --script ${WORK}/level.script)
expect_in(fifo_nav_cache "${err}" "navmesh-")
expect_in(fifo_nav_cache "${err}" "it is a pipe (FIFO)")

# Temporaries a killed save left, a minute old or more, go from every folder the game writes.
file(REMOVE_RECURSE ${WORK}/cache)
set(dead ${WORK}/data/.prefs.txt.tmp.a1B2c3 ${WORK}/data/replays/.2027-01-04_10-00-00.sauriareplay.tmp.Q8wE2r
  ${WORK}/cache/sauria/.navmesh-0123456789abcdef.bin.tmp.zX9yW8)
foreach(file ${dead})
  file(WRITE ${file} "x")
  execute_process(COMMAND touch -d "2 hours ago" ${file})
endforeach()
run_game(dead_temporaries 0 --data-dir ${WORK}/data --script ${WORK}/level.script)
foreach(file ${dead})
  if(EXISTS ${file})
    message(FATAL_ERROR "dead_temporaries: ${file} is still there")
  endif()
endforeach()

# Links out of the data folder: neither read nor written through, their targets never quoted.
file(REMOVE_RECURSE ${WORK}/data)
file(MAKE_DIRECTORY ${WORK}/data)
file(WRITE ${WORK}/outside.txt "levelsUnlocked=12\nsecret words\n")
file(WRITE ${WORK}/outside.dat "secret bytes")
file(CREATE_LINK ${WORK}/outside.txt ${WORK}/data/prefs.txt SYMBOLIC)
file(CREATE_LINK ${WORK}/outside.dat ${WORK}/data/playerInfo.dat SYMBOLIC)
file(WRITE ${WORK}/links.script "expect pref levelsUnlocked null\nexpect SaveManager.money 0\npref Moneys 5\ncall SaveManager.Save\n")
run_game(links 0 --data-dir ${WORK}/data --script ${WORK}/links.script)
expect_in(links "${err}" "${WORK}/data/prefs.txt: it is a symbolic link")
expect_in(links "${err}" "${WORK}/data/playerInfo.dat: it is a symbolic link")
string(FIND "${err}" "secret" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "links: the log quotes a link's target: ${err}")
endif()
file(READ ${WORK}/outside.txt outside_text)
file(READ ${WORK}/outside.dat outside_data)
if(NOT outside_text STREQUAL "levelsUnlocked=12\nsecret words\n" OR NOT outside_data STREQUAL "secret bytes"
   OR IS_SYMLINK ${WORK}/data/prefs.txt OR IS_SYMLINK ${WORK}/data/playerInfo.dat)
  message(FATAL_ERROR "links: a save went through a link")
endif()

# 7. Values past their stated limits, in templates, scenes, levels and the bindings: each refused
# naming the file, the object and the field (or, for the bindings, what is missing).
file(REMOVE_RECURSE ${WORK}/content)
file(REMOVE_RECURSE ${WORK}/data)
file(MAKE_DIRECTORY ${WORK}/data)
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
set(spawner [=[{"name": "S", "components": [{"type": "DinosaursManager", "dinosaurs_Prefab": ["templates/creatures/Raptor.json"], "dinosaurs_SpawnPoints": ["S"], "dinosaurs_Count": COUNT}]}]=])
string(REPLACE COUNT 20000 spawn_20000_text "{\"objects\": [${spawner}]}")
set(spawn_20000_message [=[Splash.json: object "S": field "DinosaursManager.dinosaurs_Count": expected an integer from 0 to 1000, found 20000]=])
string(REPLACE COUNT 2147483647 spawn_max_text "{\"objects\": [${spawner}]}")
set(spawn_max_message [=[field "DinosaursManager.dinosaurs_Count": expected an integer from 0 to 1000, found 2147483647]=])
# A copy of 500 objects, 41 times: more objects in one pass than a spawner may make.
string(REPLACE "templates/creatures/Raptor.json" "templates/Crowd.json" spawn_objects_text "{\"objects\": [${spawner}]}")
string(REPLACE COUNT 41 spawn_objects_text "${spawn_objects_text}")
set(spawn_objects_message [=[field "DinosaursManager.dinosaurs_Count": 41 copies of templates/Crowd.json (500 objects each) make more than 20000 objects in one spawn]=])
# 1001 copies of 500 objects: more than one scene file may make.
string(REPEAT [=[{"template": "templates/Crowd.json"}, ]=] 1000 crowds)
set(scene_objects_text "{\"objects\": [{\"name\": \"Crowds\", \"children\": [${crowds}{\"template\": \"templates/Crowd.json\"}]}]}")
set(scene_objects_message [=[Splash.json: object "Crowds/Crowd": the file makes more than 500000 objects, its template copies' included]=])
string(REPEAT [=[{"name": "Person"}, ]=] 498 people)
file(WRITE ${WORK}/content/templates/Crowd.json "{\"name\": \"Crowd\", \"children\": [${people}{\"name\": \"Person\"}]}")

set(hostile_cases spawn_20000 spawn_max spawn_objects scene_objects)
macro(hostile_template case component message)
  set(${case}_template "{\"name\": \"Hostile\", \"components\": [${component}]}")
  set(${case}_text [=[{"objects": [{"name": "T", "children": [{"template": "templates/Hostile.json"}]}]}]=])
  set(${case}_message "Hostile.json: object \"Hostile\": field ${message}")
  list(APPEND hostile_cases ${case})
endmacro()
hostile_template(negative_magazine [=[{"type": "WeaponHandler", "bulletPerMag": -1}]=]
  [=["WeaponHandler.bulletPerMag": expected an integer from 0 to 1000, found -1]=])
hostile_template(negative_speed [=[{"type": "NavAgent", "speed": -3.5}]=]
  [=["NavAgent.speed": expected a number of at least 0, found -3.5]=])
hostile_template(zero_radius [=[{"type": "SphereCollider", "radius": 0}]=]
  [=["SphereCollider.radius": expected a number above 0, found 0]=])
hostile_template(zero_box [=[{"type": "BoxCollider", "size": [0, 0, 0]}]=]
  [=["BoxCollider.size": expected [x, y, z], each above 0, found [0,0,0]]=])
hostile_template(negative_health [=[{"type": "HealthScript", "health": -1}]=]
  [=["HealthScript.health": expected a number above 0, found -1]=])
hostile_template(negative_damage [=[{"type": "MeleeAttack", "damage": -25}]=]
  [=["MeleeAttack.damage": expected a number of at least 0, found -25]=])

# Levels: the objective and its spawners, on a ground 256 m wide.
set(ground [=[{"name": "Ground", "components": [{"type": "Terrain", "resolution": 33, "size": 256, "height": 4}]}]=])
macro(hostile_level case objective prefab count point message)
  set(${case}_text "{\"objects\": [${ground},
    {\"name\": \"Progress\", \"components\": [{\"type\": \"LevelClearCondition\", \"dinoToCapture\": ${objective}}]},
    {\"name\": \"Spawner\", \"components\": [{\"type\": \"ObjectiveManager\", \"dinosaurs_Prefab\": [\"${prefab}\"],
      \"dinosaurs_SpawnPoints\": [\"Spawner/P0\"], \"dinosaurs_Count\": ${count}}],
     \"children\": [{\"name\": \"P0\", \"position\": ${point}}]}]}")
  set(${case}_message "${message}")
  list(APPEND hostile_cases ${case})
endmacro()
hostile_level(objective_effect 1 templates/effects/Blood.json 1 "[10, 0, 10]"
  [=[Splash.json: object "Spawner": field "ObjectiveManager.dinosaurs_Prefab[0]": templates/effects/Blood.json is no objective dinosaur (a DinosaursController with is_Target)]=])
hostile_level(objective_too_many 5 templates/creatures/RaptorTarget.json 2 "[10, 0, 10]"
  [=[Splash.json: object "Progress": field "LevelClearCondition.dinoToCapture": asks for 5 objective dinosaurs, the level brings in at most 2]=])
hostile_level(objective_none 0 templates/creatures/RaptorTarget.json 2 "[10, 0, 10]"
  [=[Splash.json: object "Progress": field "LevelClearCondition.dinoToCapture": expected an integer from 1 to 1000, found 0]=])
hostile_level(spawn_point_far 1 templates/creatures/RaptorTarget.json 1 "[5000, 0, 10]"
  [=[Splash.json: object "Spawner": field "ObjectiveManager.dinosaurs_SpawnPoints[0]": spawn point "Spawner/P0" at (5000.0, 0.0, 10.0) lies off the terrain (x from -128.0 to 128.0, z from -128.0 to 128.0)]=])

foreach(case ${hostile_cases})
  file(REMOVE ${WORK}/content/templates/Hostile.json)
  if(DEFINED ${case}_template)
    file(WRITE ${WORK}/content/templates/Hostile.json "${${case}_template}")
  endif()
  file(WRITE ${WORK}/content/scenes/Splash.json "${${case}_text}")
  execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --content ${WORK}/content --seconds 0.5
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "hostile '${case}' gave status ${status}: ${err}")
  endif()
  string(FIND "${err}" "${${case}_message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "hostile '${case}': no message \"${${case}_message}\" in: ${err}")
  endif()
endforeach()

# A spawn point 400 m in the air is a warning, and the point is put on the ground.
hostile_level(spawn_point_high 1 templates/creatures/RaptorTarget.json 1 "[10, 400, 10]" "")
file(WRITE ${WORK}/content/scenes/Splash.json "${spawn_point_high_text}")
execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --content ${WORK}/content --seconds 0.5
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err MATCHES "Splash.json: object \"Spawner/P0\": spawn point of ObjectiveManager.dinosaurs_SpawnPoints.0. stands 39[0-9.]+ m above the ground: placed on it")
  message(FATAL_ERROR "a spawn point in the air gave status ${status}: ${err}")
endif()

# Bindings that leave the player unable to move.
file(COPY ${CONTENT}/scenes/Splash.json DESTINATION ${WORK}/content/scenes)
set(no_play_bindings [=[{"menu": {"press": ["Return"]}}]=])
set(no_play_message [=[input.json: no "play" context: the player could not move]=])
set(empty_bindings [=[{"play": {"move": [], "look": [], "fire": []}, "menu": {"press": [], "back": []}}]=])
set(empty_message [=[input.json: "move" of "play" has no binding: the player could not move]=])
foreach(case no_play empty)
  file(WRITE ${WORK}/content/input.json "${${case}_bindings}")
  execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --content ${WORK}/content --seconds 0.5
    RESULT_VARIABLE status ERROR_VARIABLE err)
  string(FIND "${err}" "${${case}_message}" at)
  if(NOT status EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "bindings '${case}' gave status ${status}, without \"${${case}_message}\": ${err}")
  endif()
endforeach()
