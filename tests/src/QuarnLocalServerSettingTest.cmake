# The settings file decides whether quarn starts its local development server:
# "LocalServer": "on" starts it, "off" talks to the file's own addresses, any
# other value stops the run with a message naming the setting.
#   cmake -DQUARN=<quarn> -DRESOURCES=<resources folder> -DWORK=<scratch folder> -P QuarnLocalServerSettingTest.cmake

if(NOT QUARN OR NOT RESOURCES OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DQUARN=<quarn> -DRESOURCES=<folder> -DWORK=<folder> -P QuarnLocalServerSettingTest.cmake")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/resources/settings")
# The built-in resources but the settings file, linked, not copied.
file(GLOB entries RELATIVE "${RESOURCES}" "${RESOURCES}/*")
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL "settings")
    file(CREATE_LINK "${RESOURCES}/${entry}" "${WORK}/resources/${entry}" SYMBOLIC)
  endif()
endforeach()
file(READ "${RESOURCES}/settings/settings.json" shipped)
if(NOT shipped MATCHES "\"LocalServer\": \"on\"")
  message(FATAL_ERROR "the shipped settings file does not turn the local server on")
endif()

function(run_with value rc_var log_var)
  string(REPLACE "\"LocalServer\": \"on\"" "\"LocalServer\": \"${value}\"" text "${shipped}")
  file(WRITE "${WORK}/resources/settings/settings.json" "${text}")
  file(REMOVE_RECURSE "${WORK}/data")
  execute_process(COMMAND "${QUARN}" --data-dir "${WORK}/data" --resources "${WORK}/resources" --frames 2
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${rc_var} "${rc}" PARENT_SCOPE)
  set(${log_var} "${out}${err}" PARENT_SCOPE)
endfunction()

run_with("on" rc log)
if(NOT rc EQUAL 0 OR NOT log MATCHES "local development server")
  message(FATAL_ERROR "with LocalServer on (exit ${rc}) the local server did not start:\n${log}")
endif()

run_with("off" rc log)
if(NOT rc EQUAL 0 OR log MATCHES "local development server")
  message(FATAL_ERROR "with LocalServer off (exit ${rc}) the local server started:\n${log}")
endif()
if(EXISTS "${WORK}/data/local-server")
  message(FATAL_ERROR "with LocalServer off the local server's folder was made")
endif()

run_with("maybe" rc log)
if(rc EQUAL 0 OR NOT log MATCHES "LocalServer must be")
  message(FATAL_ERROR "an unknown LocalServer value (exit ${rc}) was not refused:\n${log}")
endif()

file(REMOVE_RECURSE "${WORK}")
