# Two runs with one data folder: the progress, both money counts, the player data and the high
# scores that the first run writes, the second one reads.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)

file(WRITE ${WORK}/first.script [[
load Level01
frames 1
set static LevelClearCondition.capturedDino 2
frames 1
expect LevelClearCondition.levelIsClear true
call LevelClearCondition.LevelUp
load DayHunt
frames 1
set static ScoreScriptDay.scoreValue 42
frames 1
load MainMenu
set SaveManager.selectedWeapon 2
set SaveManager.weaponsUnlocked[3] true
tap E
tap E
tap F
expect SaveManager.money 100
]])
file(WRITE ${WORK}/second.script [[
expect pref levelsUnlocked 2
expect pref Moneys 100
expect pref HighScoreDayHunt 42
expect SaveManager.money 100
expect SaveManager.selectedWeapon 2
expect SaveManager.weaponsUnlocked.count 6
expect SaveManager.weaponsUnlocked[0] true
expect SaveManager.weaponsUnlocked[1] false
expect SaveManager.weaponsUnlocked[3] true
wait 6.1
expect scene "MainMenu"
expect HighScores.HighScoreDay.text "DayHunt Highscore : 42"
expect HighScores.HighScoreNight.text "NightHunt Highscore : 0"
expect MoneyCounter.txt.text "SAVED : $100"
expect static MoneyManager.totalMoneys 100
frames 2
expect MoneyManager.moneyText.text "MONEY  : $100"
load LevelSelect
frames 1
expect LevelManager.buttons[1].interactable true
expect LevelManager.buttons[2].interactable false
]])

foreach(run first second)
  execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --script ${WORK}/${run}.script
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed (status ${status}): ${err}")
  endif()
  if(run STREQUAL "first" AND NOT EXISTS ${WORK}/data/playerInfo.dat)
    message(FATAL_ERROR "the first run wrote no playerInfo.dat")
  endif()
endforeach()

# A damaged player data file: the next run logs it once, keeps it aside and starts from the
# defaults; the progress in the preferences is untouched.
file(WRITE ${WORK}/data/playerInfo.dat "damaged")
file(WRITE ${WORK}/third.script [[
expect SaveManager.money 0
expect SaveManager.selectedWeapon 0
expect SaveManager.weaponsUnlocked[3] false
expect pref levelsUnlocked 2
]])
execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --script ${WORK}/third.script
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a damaged player data file stopped the game (status ${status}): ${err}")
endif()
if(NOT err MATCHES "player data: cannot read .*playerInfo.dat: offset 0")
  message(FATAL_ERROR "no clear message for the damaged player data file: ${err}")
endif()
file(READ ${WORK}/data/playerInfo.dat.bad kept)
if(NOT kept STREQUAL "damaged")
  message(FATAL_ERROR "the damaged player data file was not kept aside whole")
endif()
