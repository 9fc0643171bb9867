# The three built-in CP437 fonts (8x8, 8x14, 8x16) are converted at build time
# from the Linux console fonts of Debian's console-data package into a C++
# source of glyph tables (tools/psf2cpp.cpp).
set(KORVELANDE_FONT_DIR "/usr/share/consolefonts" CACHE PATH
    "Directory holding the Linux console fonts (Debian package console-data)")

# Each size, then its source fonts, best first: every cell takes the code page
# 437 character from the first font that holds it. default8x16 carries a
# Unicode table; the cp865 and cp850 fonts have none and are read by position
# in their code page. cp865 differs from code page 437 only in 0x9B, 0x9D and
# 0xAF (o and O with a stroke, currency sign); cp850 holds the cent, yen and
# right guillemet those cells need.
set(_korvelande_fonts
    "8x16" "unicode=default8x16"
    "8x14" "cp865=cp865-8x14" "cp850=cp850-8x14"
    "8x8" "cp865=cp865-8x8" "cp850=cp850-8x8")
set(_font_args "")
set(_font_psf "")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fonts)
foreach(entry ${_korvelande_fonts})
  if(entry MATCHES "^[0-9]+x[0-9]+$")
    list(APPEND _font_args ${entry})
    continue()
  endif()
  string(REPLACE "=" ";" parts ${entry})
  list(GET parts 0 order)
  list(GET parts 1 file)
  set(gz ${KORVELANDE_FONT_DIR}/${file}.psf.gz)
  if(NOT EXISTS ${gz})
    message(FATAL_ERROR
      "Font file ${gz} is missing. Install the Debian package console-data "
      "(DEBIAN_FRONTEND=noninteractive apt-get install console-data) or set "
      "KORVELANDE_FONT_DIR to the folder that holds ${file}.psf.gz.")
  endif()
  set(psf ${CMAKE_BINARY_DIR}/fonts/${file}.psf)
  add_custom_command(OUTPUT ${psf}
                     COMMAND sh -c "gzip -dc '${gz}' > '${psf}'"
                     DEPENDS ${gz} VERBATIM)
  list(APPEND _font_psf ${psf})
  list(APPEND _font_args ${order}=${psf})
endforeach()

if(EMSCRIPTEN)
  # A cross build cannot run what it compiles: the converter is built for
  # the machine that builds, with its own compiler.
  find_program(KORVELANDE_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(_psf2cpp ${CMAKE_BINARY_DIR}/host/psf2cpp)
  add_custom_command(OUTPUT ${_psf2cpp}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
                     COMMAND ${KORVELANDE_HOST_CXX} -std=c++20 -O1 -I${PROJECT_SOURCE_DIR}
                             ${PROJECT_SOURCE_DIR}/tools/psf2cpp.cpp -o ${_psf2cpp}
                     DEPENDS ${PROJECT_SOURCE_DIR}/tools/psf2cpp.cpp
                             ${PROJECT_SOURCE_DIR}/tools/code_pages.h
                             ${PROJECT_SOURCE_DIR}/platform/cp437.h VERBATIM)
  add_custom_target(psf2cpp DEPENDS ${_psf2cpp})
else()
add_executable(psf2cpp ${PROJECT_SOURCE_DIR}/tools/psf2cpp.cpp)
target_include_directories(psf2cpp PRIVATE ${PROJECT_SOURCE_DIR})
set(_psf2cpp psf2cpp)
endif()
# font_files.cpp holds the source fonts as they are, for the tests only: the
# program refers to nothing in it, so the linker leaves it out.
set(KORVELANDE_FONT_SOURCES ${CMAKE_BINARY_DIR}/generated/font_data.cpp
                            ${CMAKE_BINARY_DIR}/generated/font_files.cpp)
add_custom_command(OUTPUT ${KORVELANDE_FONT_SOURCES}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
                   COMMAND ${_psf2cpp} ${KORVELANDE_FONT_SOURCES} ${_font_args}
                   DEPENDS ${_psf2cpp} ${_font_psf} VERBATIM)

# The converter refuses a size whose sources leave a cell without its character.
if(KORVELANDE_TESTS)
  enable_testing()
  add_test(NAME Psf2cpp.RefusesCellsThatNoSourceHolds
           COMMAND ${CMAKE_COMMAND} -DPSF2CPP=$<TARGET_FILE:psf2cpp>
                   -DFONT_DIR=${CMAKE_BINARY_DIR}/fonts -DOUT_DIR=${CMAKE_BINARY_DIR}/psf2cpp-test
                   -P ${PROJECT_SOURCE_DIR}/tests/unit/psf2cpp_test.cmake)
  set_tests_properties(Psf2cpp.RefusesCellsThatNoSourceHolds PROPERTIES LABELS "unit")
endif()
