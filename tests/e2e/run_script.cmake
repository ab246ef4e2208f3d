# Runs one automation script in a fresh data folder. A line "# args: ARGS" gives the script's
# own run more arguments (a first scene, a seed). A script may name extra runs in a line
# "# then: ARGS" (for example a second run on the same data folder); each must exit 0.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} own_args REGEX "^# args: ")
string(REGEX REPLACE "^# args: " "" own_args "${own_args}")
separate_arguments(own_args UNIX_COMMAND "${own_args}")
execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/data ${own_args} --script ${SCRIPT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} failed (exit ${rc})")
endif()
file(STRINGS ${SCRIPT} follow_ups REGEX "^# then: ")
foreach(line IN LISTS follow_ups)
    string(REGEX REPLACE "^# then: " "" args "${line}")
    separate_arguments(args UNIX_COMMAND "${args}")
    string(REPLACE "@SCRIPTDIR@" "${CMAKE_CURRENT_LIST_DIR}" args "${args}")
    execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/data ${args}
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${SCRIPT} follow-up '${line}' failed (exit ${rc})")
    endif()
endforeach()
