# The bot hunts the stalk hunt from a fresh data folder, through the main menu's STALK HUNT
# button, for five game minutes: it kills, and at least one of its trophies was taken in the
# vitals.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --seed 1 --autoplay StalkHunt --autoplay-for 300
  RESULT_VARIABLE status OUTPUT_VARIABLE table ERROR_VARIABLE err)
message(STATUS "autoplay:\n${table}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the stalk hunt brought no kill (status ${status}):\n${table}\n${err}")
endif()
if(NOT table MATCHES "\nStalkHunt +300.0 +[0-9]+ +[0-9]+  [1-9][0-9]* kills, [1-9][0-9]* trophies, [1-9][0-9]* vitals")
  message(FATAL_ERROR "no vitals kill in the table:\n${table}")
endif()
if(NOT EXISTS ${WORK}/data/trophies.json)
  message(FATAL_ERROR "no trophies.json in the data folder")
endif()
file(READ ${WORK}/data/trophies.json trophies)
if(NOT trophies MATCHES "\"zone\": *\"vitals\"[^}]*\"scene\": *\"StalkHunt\"")
  message(FATAL_ERROR "trophies.json holds no vitals trophy of the stalk hunt:\n${trophies}")
endif()
