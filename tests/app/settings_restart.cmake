# The settings and bindings across two runs of the game: what the page changes in the first run,
# the second one reads (a jump rebound to J jumps in level 2); a value out of range in the file reads as its default, with a line naming it.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(WRITE ${WORK}/data/prefs.txt "Settings.MasterVolume=250\nSettings.ShowFrameTime=1\n")
set(open_options [[
wait 6.5
expect scene "MainMenu"
call MainMenu.ShowOptions
frames 1
]])
file(WRITE ${WORK}/first.script "${open_options}
expect SettingRow[0].value.text \"100 %\"
expect FrameTimeOverlay.panel.shown true
call SettingRow[9].Increase
call SettingRow[3].Decrease
expect pref Settings.FieldOfView 65
expect BindingRow[7].label.text \"RELOAD\"
call BindingRow[7].Listen
frames 1
tap K
expect BindingRow[7].value.text \"K, Pad X\"
expect BindingRow[2].label.text \"JUMP\"
call BindingRow[2].Listen
frames 1
tap J
")
file(WRITE ${WORK}/second.script "${open_options}
expect SettingRow[9].value.text \"65°\"
expect SettingRow[3].value.text \"90 %\"
expect static LookSettings.mouseSensitivity 0.9
expect SettingRow[0].value.text \"100 %\"
expect pref Settings.MasterVolume 250
expect BindingRow[7].value.text \"K, Pad X\"
load Level02
frames 60
expect PlayerMovement.position.y < 0.1
key down J
frames 12
key up J
expect PlayerMovement.position.y > 1
")
foreach(run first second)
  execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --script ${WORK}/${run}.script
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run '${run}' failed (${status}): ${err}")
  endif()
  if(NOT err MATCHES "prefs.txt: Settings.MasterVolume = 250 is out of range \\(0 to 100\\); using 100")
    message(FATAL_ERROR "run '${run}': no message for the out-of-range value: ${err}")
  endif()
endforeach()
