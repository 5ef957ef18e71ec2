# cmake --install into a temporary prefix: the files land in the GNU install dirs, the desktop
# entry and the metainfo validate, and the installed game runs from its own content.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}): ${out}${err}")
endif()
set(P ${WORK}/prefix)
set(ID org.sauria.Sauria)
foreach(f bin/sauria share/sauria/content/build.json share/sauria/content/scenes/MainMenu.json
          share/applications/${ID}.desktop share/metainfo/${ID}.metainfo.xml
          share/icons/hicolor/256x256/apps/${ID}.png)
  if(NOT EXISTS ${P}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ ${P}/share/icons/hicolor/256x256/apps/${ID}.png icon LIMIT 8 HEX)
if(NOT icon STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the icon is not a PNG: ${icon}")
endif()

foreach(check "desktop-file-validate;${P}/share/applications/${ID}.desktop"
              "appstreamcli;validate;--no-net;${P}/share/metainfo/${ID}.metainfo.xml")
  execute_process(COMMAND ${check} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${check} (${status}): ${out}${err}")
  endif()
endforeach()

# --version and --help on standard output, status 0.
execute_process(COMMAND ${P}/bin/sauria --version RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "^sauria \\(Sauria\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")
  message(FATAL_ERROR "--version (${status}): ${out}")
endif()
execute_process(COMMAND ${P}/bin/sauria --help RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "^Usage: sauria \\[OPTION\\]" OR NOT out MATCHES "--headless"
   OR NOT out MATCHES "\nReport bugs to: ")
  message(FATAL_ERROR "--help (${status}): ${out}")
endif()
execute_process(COMMAND ${P}/bin/sauria --no-such-option RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "unrecognized option '--no-such-option'")
  message(FATAL_ERROR "an unknown option gave ${status}: ${err}")
endif()

# The installed game starts and runs; it reads the installed content (a broken copy there
# stops it, naming the installed file), not the source tree's.
execute_process(COMMAND ${P}/bin/sauria --headless --seconds 2 --data-dir ${WORK}/data
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${status}): ${err}")
endif()
file(WRITE ${P}/share/sauria/content/scenes/Splash.json "{\"objects\": 1}")
execute_process(COMMAND ${P}/bin/sauria --headless --seconds 2 --data-dir ${WORK}/data
  RESULT_VARIABLE status ERROR_VARIABLE err)
string(FIND "${err}" "${P}/share/sauria/content/scenes/Splash.json" at)
if(NOT status EQUAL 1 OR at EQUAL -1)
  message(FATAL_ERROR "the installed game did not read its own content (${status}): ${err}")
endif()
