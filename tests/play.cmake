# Runs one playtest script through the headless runner.
#   MODE=pass   the script must exit 0.
#   MODE=fails  a *.fails.play: its first line is "# fails: <text>", and the run must exit
#               non-zero with that text in its error output, so a typo cannot pass for the
#               intended failure.
#   MODE=twice  two runs on fresh stores must print byte-identical dumps and exit alike.
# Variables: RUNNER, SCRIPT, STORE, SCENES, MODE.
function(play store out err code)
  execute_process(
    COMMAND ${RUNNER} --headless --store ${store} --fresh-store --scenes ${SCENES} --script ${SCRIPT}
            ${ARGN}
    OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE c)
  set(${out} "${o}" PARENT_SCOPE)
  set(${err} "${e}" PARENT_SCOPE)
  set(${code} "${c}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "twice")
  play(${STORE}.1 out1 err1 code1 --quiet --dump)
  play(${STORE}.2 out2 err2 code2 --quiet --dump)
  if(NOT code1 STREQUAL code2)
    message(FATAL_ERROR "exit codes differ: ${code1} then ${code2}\n${err1}\n${err2}")
  endif()
  if(NOT out1 STREQUAL out2)
    file(WRITE ${STORE}.1.dump "${out1}")
    file(WRITE ${STORE}.2.dump "${out2}")
    message(FATAL_ERROR "the dumps of two runs differ: see ${STORE}.1.dump and ${STORE}.2.dump")
  endif()
  return()
endif()

play(${STORE} out err code)
if(out)
  message("${out}")
endif()
if(err)
  message("${err}")
endif()
if(MODE STREQUAL "fails")
  file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
  if(NOT first MATCHES "^# fails: (.+)$")
    message(FATAL_ERROR "${SCRIPT}: the first line must be '# fails: <expected message>'")
  endif()
  set(want "${CMAKE_MATCH_1}")
  if(code EQUAL 0)
    message(FATAL_ERROR "the script passed; it must fail with: ${want}")
  endif()
  string(FIND "${err}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the script failed (exit ${code}) without the expected message: ${want}")
  endif()
elseif(NOT code EQUAL 0)
  message(FATAL_ERROR "exit ${code}")
endif()
