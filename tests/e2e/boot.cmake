# Boots the game headless for 300 frames from a fresh data folder and checks that it exits 0
# and that Splash, Connection, Core, Connection again (now with the core objects) and Menu
# became current in that order; then that a first scene that cannot be loaded makes the
# process exit non-zero.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GAME} --headless --frames 300 --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE log OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "boot exited ${rc}:\n${log}")
endif()
string(REGEX MATCHALL "Scene loaded: [A-Za-z_]+" scenes "${log}")
if(NOT scenes STREQUAL
   "Scene loaded: Splash;Scene loaded: Connection;Scene loaded: Core;Scene loaded: Connection;Scene loaded: Menu")
    message(FATAL_ERROR "unexpected scene order: ${scenes}\n${log}")
endif()

execute_process(COMMAND ${GAME} --headless --frames 10 --scene NoSuchScene
                --data-dir ${WORK}/data RESULT_VARIABLE rc ERROR_VARIABLE log)
if(rc EQUAL 0)
    message(FATAL_ERROR "a missing first scene must fail the run")
endif()
if(NOT log MATCHES "Load failed: scenes/NoSuchScene.json")
    message(FATAL_ERROR "no error line for the missing scene:\n${log}")
endif()
