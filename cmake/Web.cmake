# The browser build (emcmake): the platform layer with the web driver in
# place of the SDL one, and the program linked into a folder of static files
# (build-web/web: index.html, korvelande.js, korvelande.wasm, page.js,
# page.css) that any plain web server can serve.

# Bulk memory: the frame copies become single memory.copy / memory.fill
# instructions instead of calls out to JavaScript.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/platform/sdl_[^/]*\\.cpp$")
add_library(platform STATIC ${PLATFORM_SOURCES} ${KORVELANDE_FONT_SOURCES})
target_include_directories(platform PUBLIC ${PROJECT_SOURCE_DIR})

set(KORVELANDE_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(_web_page_files index.html page.js page.css)

function(korvelande_web_page target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORVELANDE_WEB_DIR}
                                             OUTPUT_NAME korvelande SUFFIX ".js")
  # The program's waits (the frame delay, the exit question, the editor's
  # loops, the dialog's key read) suspend through Asyncify and give the
  # browser its turn; the run ends through exit() so that the page hears of
  # it. No threads: a plain server sends no isolation headers. Built as a
  # factory of runs (KorvelandeProgram): the page instantiates the WebAssembly
  # it compiled once for every run, so that a restart needs no server.
  target_link_options(${target} PRIVATE
                      -sMODULARIZE=1
                      -sEXPORT_NAME=KorvelandeProgram
                      -sASYNCIFY=1
                      -sASYNCIFY_STACK_SIZE=65536
                      -sALLOW_MEMORY_GROWTH=1
                      -sINITIAL_MEMORY=33554432
                      -sEXIT_RUNTIME=1
                      -sENVIRONMENT=web
                      -sINVOKE_RUN=1
                      -sEXPORTED_RUNTIME_METHODS=[]
                      -sMINIFY_HTML=0)
  set(_copied "")
  foreach(f ${_web_page_files})
    add_custom_command(OUTPUT ${KORVELANDE_WEB_DIR}/${f}
                       COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${f}
                               ${KORVELANDE_WEB_DIR}/${f}
                       DEPENDS ${PROJECT_SOURCE_DIR}/web/${f} VERBATIM)
    list(APPEND _copied ${KORVELANDE_WEB_DIR}/${f})
  endforeach()
  add_custom_target(korvelande_web_page ALL DEPENDS ${_copied})
  add_dependencies(${target} korvelande_web_page)

  include(GNUInstallDirs)
  install(FILES ${KORVELANDE_WEB_DIR}/korvelande.js ${KORVELANDE_WEB_DIR}/korvelande.wasm
                ${_copied}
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
