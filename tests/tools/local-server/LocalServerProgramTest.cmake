# quarn-local-server's command line: --help prints the usage and exits with 0, a
# usage error exits with 2, a server that cannot start (its data folder cannot
# be made) exits with 1 saying why.
#   cmake -DPROGRAM=<quarn-local-server> -DWORK=<scratch folder> -P LocalServerProgramTest.cmake

if(NOT PROGRAM OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DPROGRAM=<quarn-local-server> -DWORK=<folder> -P LocalServerProgramTest.cmake")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(expect expected_rc expected_text)
  execute_process(COMMAND "${PROGRAM}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "quarn-local-server ${ARGN} exited with ${rc}, not ${expected_rc}:\n${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expected_text}")
    message(FATAL_ERROR "quarn-local-server ${ARGN} did not say '${expected_text}':\n${out}${err}")
  endif()
endfunction()

expect(0 "usage: quarn-local-server --data DIR" --help)
expect(2 "usage: quarn-local-server" )
expect(2 "--port needs 0 to 65535" --data "${WORK}/data" --port 70000)
expect(2 "unknown option" --data "${WORK}/data" --host 0.0.0.0)
# A file where the data folder should be.
file(WRITE "${WORK}/taken" "")
expect(1 "cannot make the data folder" --data "${WORK}/taken/data")
file(REMOVE_RECURSE "${WORK}")
