# The browser build (the web preset): the game alone, compiled by emscripten against the static
# libraries that scripts/web-deps builds into one prefix, and packed into a page under build/web.

# scripts/web-deps installs them into prefix/ of its folder, WEB_DEPS_DIR.
set(LOCKSTEP_WEB_DEPS_DIR "" CACHE PATH "The folder of the libraries built for the browser")
if(NOT LOCKSTEP_WEB_DEPS_DIR)
    set(LOCKSTEP_WEB_DEPS_DIR "${CMAKE_SOURCE_DIR}/build/web/deps")
endif()
set(LOCKSTEP_WEB_DEPS "${LOCKSTEP_WEB_DEPS_DIR}/prefix")
if(NOT EXISTS "${LOCKSTEP_WEB_DEPS}/lib/pkgconfig/sdl2.pc")
    message(FATAL_ERROR "no libraries for the browser in ${LOCKSTEP_WEB_DEPS}: run scripts/web-deps "
                        "or set WEB_DEPS_DIR")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${LOCKSTEP_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${LOCKSTEP_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${LOCKSTEP_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# pkg-config would strip the prefix's include folder as a system one.
set(ENV{PKG_CONFIG_ALLOW_SYSTEM_CFLAGS} 1)

# At -O3 clang unrolls and inlines PBKDF2's hashing into one function that the browser runs four
# times slower than at -O2: the first visit's sign-up alone held the home screen back by half a
# second.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# emcc's JavaScript tools need Debian's node modules, however the build is started.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# nlohmann-json is headers only: Debian's own, seen through a folder that holds nothing else, as
# the rest of /usr/include is for the machine's C library, not the browser's.
set(LOCKSTEP_WEB_JSON "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${LOCKSTEP_WEB_JSON}")
file(CREATE_LINK /usr/include/nlohmann "${LOCKSTEP_WEB_JSON}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${LOCKSTEP_WEB_JSON}")

# What emscripten's libc++ lacks, under the standard names (web/compat); errors are exceptions.
# A task that resumes its waiter hands over by a tail call, which WebAssembly makes only with its
# tail-call feature (Chrome 112, Firefox 121, Safari 18.2 and later).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# The fonts the page brings: a Latin sans and the Chinese face cut to the characters the game
# can show, made once per change of the texts.
set(LOCKSTEP_WEB_FONTS "${CMAKE_BINARY_DIR}/fonts")
add_custom_command(
    OUTPUT "${LOCKSTEP_WEB_FONTS}/stamp"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/cmake/web-fonts.py" "${CMAKE_SOURCE_DIR}"
            "${LOCKSTEP_WEB_FONTS}"
    COMMAND ${CMAKE_COMMAND} -E touch "${LOCKSTEP_WEB_FONTS}/stamp"
    DEPENDS "${CMAKE_SOURCE_DIR}/cmake/web-fonts.py"
            "${CMAKE_SOURCE_DIR}/src/game/core/LanguageManager.cpp"
    COMMENT "Cutting the Chinese font to the game's characters")
add_custom_target(web_fonts DEPENDS "${LOCKSTEP_WEB_FONTS}/stamp")

# SDL's audio needs two functions of emscripten's JavaScript library that are linked only on
# request; their names start with '$', which the Makefile generator mangles on a link line, so the
# option goes through a response file.
set(LOCKSTEP_WEB_AUDIO_RSP "${CMAKE_BINARY_DIR}/sdl-audio.rsp")
file(WRITE "${LOCKSTEP_WEB_AUDIO_RSP}"
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")

# Turns the game's program into the page: our own shell, the assets and fonts as one data
# package, the data folder on the browser's IndexedDB.
function(lockstep_web_page target)
    add_dependencies(${target} web_fonts)
    file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
    file(GLOB web_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
    set_target_properties(${target} PROPERTIES
        SUFFIX ".html"
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}"
        LINK_DEPENDS "${assets};${web_files};${LOCKSTEP_WEB_FONTS}/stamp")
    target_link_options(${target} PRIVATE
        "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html"
        "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
        "--preload-file=${LOCKSTEP_WEB_FONTS}@/fonts"
        "--exclude-file=*/stamp"
        "--js-library=${CMAKE_SOURCE_DIR}/web/storage.js"
        -lidbfs.js
        "@${LOCKSTEP_WEB_AUDIO_RSP}"
        -sALLOW_MEMORY_GROWTH=1
        -sENVIRONMENT=web
        -sMINIFY_HTML=0
        # The game starts once the data folder is read back from the browser's storage.
        -sEXIT_RUNTIME=0)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/WebPwa.cmake)
