# The browser build (emcmake): the platform layer with the web driver in
# place of the SDL one, and the program linked into a folder of static files
# (build-web/web: index.html, korvelande.js, korvelande.wasm, page.js and
# the page's other scripts, page.css, the web app's manifest.json and icons,
# and sw.js, its offline copy) that any plain web server can serve.

# Run as a script (cmake -P) after the link: writes sw.js from its template
# with the folder's files, their SHA-256 and the build's name (the program's
# version and a digest of all the files), so that every build is a new
# worker with a cache of its own.
if(CMAKE_SCRIPT_MODE_FILE)
  set(_all "")
  set(_list "")
  foreach(f ${FILES})
    file(SHA256 ${DIR}/${f} _sum)
    string(APPEND _list "\n  '${f}': '${_sum}',")
    string(APPEND _all " ${f}=${_sum}")
  endforeach()
  file(SHA256 ${TEMPLATE} _sum)
  string(APPEND _all " sw.js=${_sum}")
  string(SHA256 _digest "${_all}")
  string(SUBSTRING ${_digest} 0 12 _digest)
  file(READ ${TEMPLATE} _sw)
  string(REPLACE "@KORVELANDE_BUILD@" "${VERSION}-${_digest}" _sw "${_sw}")
  string(REPLACE "/* @KORVELANDE_FILES@ */" "${_list}\n" _sw "${_sw}")
  file(WRITE ${DIR}/sw.js.new "${_sw}")
  file(RENAME ${DIR}/sw.js.new ${DIR}/sw.js)
  return()
endif()

# Bulk memory: the frame copies become single memory.copy / memory.fill
# instructions instead of calls out to JavaScript.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/platform/sdl_[^/]*\\.cpp$")
add_library(platform STATIC ${PLATFORM_SOURCES} ${KORVELANDE_FONT_SOURCES})
target_include_directories(platform PUBLIC ${PROJECT_SOURCE_DIR})

set(KORVELANDE_WEB_DIR ${CMAKE_BINARY_DIR}/web)
# page.js is the page's entry module; it imports the others. fallback.js
# speaks where the modules cannot run (file://).
set(_web_page_files index.html page.js status.js display.js input.js console-panel.js controls.js
                    lesson.js lifecycle.js offline.js strings.js fallback.js page.css manifest.json)
# The web app's icons, drawn from the desktop icon as the package's are: 192
# and 512 px, and a maskable one whose drawing stays inside the circle a
# launcher may cut (the middle 80 %), on the icon's own dark blue.
find_program(KORVELANDE_RSVG_CONVERT rsvg-convert)
if(NOT KORVELANDE_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing: install the Debian package librsvg2-bin "
                      "(scripts/install-deps.sh web).")
endif()
set(_web_icon_svg ${PROJECT_SOURCE_DIR}/packaging/org.korvelande.korvelande.svg)
set(_web_icons icon-192.png icon-512.png icon-maskable-512.png)
set(_icon-192.png_args -w 192 -h 192)
set(_icon-512.png_args -w 512 -h 512)
set(_icon-maskable-512.png_args -w 384 -h 384 --page-width 512 --page-height 512 --left 64 --top 64
                                -b "#00006e")
# What the offline copy holds: the whole folder but sw.js itself.
set(_web_cached_files ${_web_page_files} ${_web_icons} texts.js korvelande.js korvelande.wasm)

function(korvelande_web_page target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORVELANDE_WEB_DIR}
                                             OUTPUT_NAME korvelande SUFFIX ".js")
  # The program's waits (the frame delay, the exit question, the editor's
  # loops, the dialog's key read) suspend through Asyncify and give the
  # browser its turn; the run ends through exit() so that the page hears of
  # it. No threads: a plain server sends no isolation headers. Built as a
  # factory of runs (KorvelandeProgram): the page instantiates the WebAssembly
  # it compiled once for every run, so that a restart needs no server. ENV
  # is the run's environment: the page sets KORVELANDE_LANG in it (preRun),
  # the language the program reads at start.
  target_link_options(${target} PRIVATE
                      -sMODULARIZE=1
                      -sEXPORT_NAME=KorvelandeProgram
                      -sASYNCIFY=1
                      -sASYNCIFY_STACK_SIZE=65536
                      # Functions that never reach a wait, which Asyncify
                      # would instrument for the indirect calls they make or
                      # reach (the drawing, formatting, allocation): the
                      # frame's drawing runs at full speed.
                      -sASYNCIFY_REMOVE=@${PROJECT_SOURCE_DIR}/cmake/web_asyncify_remove.txt
                      -sALLOW_MEMORY_GROWTH=1
                      -sINITIAL_MEMORY=33554432
                      -sEXIT_RUNTIME=1
                      -sENVIRONMENT=web
                      -sINVOKE_RUN=1
                      -sEXPORTED_RUNTIME_METHODS=[ENV]
                      -sMINIFY_HTML=0)
  set(_copied "")
  foreach(f ${_web_page_files})
    add_custom_command(OUTPUT ${KORVELANDE_WEB_DIR}/${f}
                       COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${f}
                               ${KORVELANDE_WEB_DIR}/${f}
                       DEPENDS ${PROJECT_SOURCE_DIR}/web/${f} VERBATIM)
    list(APPEND _copied ${KORVELANDE_WEB_DIR}/${f})
  endforeach()
  foreach(f ${_web_icons})
    add_custom_command(OUTPUT ${KORVELANDE_WEB_DIR}/${f}
                       COMMAND ${KORVELANDE_RSVG_CONVERT} ${_${f}_args} -o ${KORVELANDE_WEB_DIR}/${f}
                               ${_web_icon_svg}
                       DEPENDS ${_web_icon_svg} VERBATIM)
    list(APPEND _copied ${KORVELANDE_WEB_DIR}/${f})
  endforeach()
  # texts.js, the page's own texts in every language, written from the
  # language tables (texts/) by a tool built for the machine that builds.
  file(GLOB _texts_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/texts/*.cpp)
  file(GLOB _texts_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/texts/*.h)
  set(_texts2js ${CMAKE_BINARY_DIR}/host/texts2js)
  add_custom_command(OUTPUT ${_texts2js}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
                     COMMAND ${KORVELANDE_HOST_CXX} -std=c++20 -O1 -I${PROJECT_SOURCE_DIR}
                             ${PROJECT_SOURCE_DIR}/tools/texts2js.cpp ${_texts_sources} -o ${_texts2js}
                     DEPENDS ${PROJECT_SOURCE_DIR}/tools/texts2js.cpp ${PROJECT_SOURCE_DIR}/tools/texts_js.h
                             ${PROJECT_SOURCE_DIR}/platform/cp437.h ${_texts_sources} ${_texts_headers}
                     VERBATIM)
  add_custom_command(OUTPUT ${KORVELANDE_WEB_DIR}/texts.js
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVELANDE_WEB_DIR}
                     COMMAND ${_texts2js} ${KORVELANDE_WEB_DIR}/texts.js
                     DEPENDS ${_texts2js} VERBATIM)
  list(APPEND _copied ${KORVELANDE_WEB_DIR}/texts.js)
  add_custom_target(korvelande_web_page ALL DEPENDS ${_copied})
  add_dependencies(${target} korvelande_web_page)
  # sw.js names every file of the folder by its digest: written after each
  # link, and a changed page file or icon relinks (the build the tests and
  # the lead make is `--target korvelande`).
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_copied} ${PROJECT_SOURCE_DIR}/web/sw.js
                                                            ${PROJECT_SOURCE_DIR}/cmake/web_asyncify_remove.txt)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -DDIR=${KORVELANDE_WEB_DIR} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js
                             -DVERSION=${PROJECT_VERSION} "-DFILES=${_web_cached_files}"
                             -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
                     VERBATIM)

  include(GNUInstallDirs)
  install(FILES ${KORVELANDE_WEB_DIR}/korvelande.js ${KORVELANDE_WEB_DIR}/korvelande.wasm
                ${_copied} ${KORVELANDE_WEB_DIR}/sw.js
          DESTINATION ${CMAKE_INSTALL_DATADIR}/korvelande/web)
endfunction()

# The replay player of the browser tests (tests/web/replay_main.cpp) with
# the replay scripts built in, beside the page rather than in it: build-web/web
# is what gets uploaded. Built on demand (web.replay_build builds it).
add_executable(korvelande_replay EXCLUDE_FROM_ALL
               ${PROJECT_SOURCE_DIR}/tests/web/replay_main.cpp
               ${PROJECT_SOURCE_DIR}/tests/support/input_script.cpp
               ${PROJECT_SOURCE_DIR}/tests/support/random_user.cpp)
target_link_libraries(korvelande_replay PRIVATE korvelande_core)
set_target_properties(korvelande_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/replay
                                                   SUFFIX ".js")
# Runs to its end in one go on the memory driver: no Asyncify.
target_link_options(korvelande_replay PRIVATE
                    -sALLOW_MEMORY_GROWTH=1
                    -sINITIAL_MEMORY=67108864
                    -sENVIRONMENT=web
                    -sEXIT_RUNTIME=1
                    -sINVOKE_RUN=0
                    -sEXPORTED_RUNTIME_METHODS=[callMain]
                    "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/tests/integration/replays@/replays")
# A changed script or page relinks it (the link embeds and copies them).
file(GLOB _replay_scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/integration/replays/*.txt)
set_property(TARGET korvelande_replay APPEND PROPERTY LINK_DEPENDS ${_replay_scripts}
                                                          ${PROJECT_SOURCE_DIR}/tests/web/replay.html)
add_custom_command(TARGET korvelande_replay POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tests/web/replay.html
                           ${CMAKE_BINARY_DIR}/replay/index.html VERBATIM)
