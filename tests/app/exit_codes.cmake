# Runs the game with bad input and checks the exit code and what it says on standard error.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect code pattern)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
    if(NOT rc EQUAL code)
        message(FATAL_ERROR "${ARGN}\nexited ${rc}, expected ${code}:\n${err}${out}")
    endif()
    if(NOT "${err}" MATCHES "${pattern}")
        message(FATAL_ERROR "${ARGN}\nsaid:\n${err}\nexpected it to match: ${pattern}")
    endif()
endfunction()

expect(2 "unknown option \"--no-such-flag\".*usage: koocheh" ${GAME} --no-such-flag)
expect(2 "--market is cafebazaar or myket" ${GAME} --headless --market playstore)
expect(2 "--window-size takes WIDTHxHEIGHT" ${GAME} --headless --window-size 4by3)
expect(2 "--window-size takes WIDTHxHEIGHT" ${GAME} --headless --window-size 0x1080)

# A headless screenshot shows the screen of the size asked for: its PNG header says 1440x1080.
expect(0 "" ${GAME} --headless --frames 3 --data-dir ${WORK}/data --window-size 1440x1080
       --screenshot ${WORK}/four-by-three.png)
file(READ ${WORK}/four-by-three.png header LIMIT 8 OFFSET 16 HEX)
if(NOT header STREQUAL "000005a000000438")
    message(FATAL_ERROR "the 1440x1080 screenshot's size in its header is ${header}")
endif()

file(WRITE ${WORK}/failing.txt "# a comment\nframes 2\n\nexpect-scene Nowhere\nframes 1\n")
expect(1 "failing.txt:4: expect-scene Nowhere: active scene is \"Splash\""
       ${GAME} --headless --data-dir ${WORK}/data --script ${WORK}/failing.txt)

file(WRITE ${WORK}/bad.txt "frames 1\nfrmaes 2\n")
expect(1 "bad.txt:2: frmaes 2: unknown command"
       ${GAME} --headless --data-dir ${WORK}/data --script ${WORK}/bad.txt)

expect(1 "missing.txt: cannot read the script"
       ${GAME} --headless --data-dir ${WORK}/data --script ${WORK}/missing.txt)

# No display to open a window on: say so, point at --headless.
expect(2 "--headless"
       ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=x11
       ${GAME} --frames 1 --data-dir ${WORK}/data)

# Paths that cannot be what they are meant to be stop the run before it starts.
file(WRITE ${WORK}/plain-file "not a folder")
expect(2 "--data-dir .*plain-file is not a folder"
       ${GAME} --headless --frames 1 --data-dir ${WORK}/plain-file)
# (through a shell: CMake drops empty arguments)
expect(2 "--data-dir needs a value, not an empty one"
       sh -c "'${GAME}' --headless --frames 1 --data-dir ''")
expect(2 "there is no folder .*no-such-folder to write it into"
       ${GAME} --headless --frames 1 --data-dir ${WORK}/data
       --screenshot ${WORK}/no-such-folder/shot.png)
if(EXISTS ${WORK}/no-such-folder)
    message(FATAL_ERROR "--screenshot made the folder it was given")
endif()
# An endless script is not read to its end.
expect(1 "zero: the script is larger than 4 MiB"
       ${GAME} --headless --data-dir ${WORK}/data --script /dev/zero)
# A content folder that is not there, or holds nothing, is named as such.
expect(2 "--content .*no-content: there is no such folder"
       ${GAME} --headless --frames 1 --data-dir ${WORK}/data --content ${WORK}/no-content)
file(MAKE_DIRECTORY ${WORK}/empty-content)
expect(2 "--content .*empty-content holds no game content"
       ${GAME} --headless --frames 1 --data-dir ${WORK}/data --content ${WORK}/empty-content)
file(MAKE_DIRECTORY ${WORK}/scripts)
expect(1 "scripts: is a folder, not a script"
       ${GAME} --headless --data-dir ${WORK}/data --script ${WORK}/scripts)
file(WRITE ${WORK}/nokey.txt "key NOKEY down\n")
expect(1 "nokey.txt:1: key NOKEY down: no key is named \"NOKEY\""
       ${GAME} --headless --data-dir ${WORK}/data --script ${WORK}/nokey.txt)
# A byte-order mark before the first command is no part of it.
string(ASCII 239 187 191 bom)
file(WRITE ${WORK}/bom.txt "${bom}frames 1\nexpect-scene Nowhere\n")
expect(1 "bom.txt:2: expect-scene Nowhere"
       ${GAME} --headless --data-dir ${WORK}/data --script ${WORK}/bom.txt)
