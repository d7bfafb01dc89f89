# quarn --screenshot FILE: a short run writes the screen as a PNG of the
# screen's size and exits with 0; a file that cannot be written is reported in
# the log and the run exits with 1.
#   cmake -DQUARN=<quarn executable> -DWORK=<scratch folder> -P QuarnScreenshotTest.cmake

if(NOT QUARN OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DQUARN=<quarn> -DWORK=<folder> -P QuarnScreenshotTest.cmake")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")

function(run_quarn screenshot rc_var log_var)
  execute_process(COMMAND "${QUARN}" --data-dir "${WORK}/data" --frames 2 --screenshot "${screenshot}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${rc_var} "${rc}" PARENT_SCOPE)
  set(${log_var} "${out}${err}" PARENT_SCOPE)
endfunction()

# Written: the PNG signature, then the header chunk: 1334 × 750, 8 bits a
# channel, RGBA (colour type 6).
set(shot "${WORK}/shot.png")
run_quarn("${shot}" rc log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "quarn --screenshot exited with ${rc}:\n${log}")
endif()
if(NOT log MATCHES "quarn: screenshot written to ${shot}")
  message(FATAL_ERROR "the log does not report the screenshot:\n${log}")
endif()
if(NOT EXISTS "${shot}")
  message(FATAL_ERROR "no screenshot at ${shot}")
endif()
file(READ "${shot}" head LIMIT 26 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a0000000d4948445200000536000002ee0806")
  message(FATAL_ERROR "${shot} does not start as a 1334 x 750 RGBA PNG: ${head}")
endif()

# Not written: the folder is missing.
set(missing "${WORK}/missing/shot.png")
run_quarn("${missing}" rc log)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "quarn --screenshot into a missing folder exited with ${rc}:\n${log}")
endif()
if(NOT log MATCHES "quarn: the screenshot could not be written to ${missing}")
  message(FATAL_ERROR "the log does not report the failure:\n${log}")
endif()
if(EXISTS "${missing}")
  message(FATAL_ERROR "a screenshot appeared at ${missing}")
endif()

file(REMOVE_RECURSE "${WORK}")
