# The three built-in CP437 fonts (8x8, 8x14, 8x16) are converted at build time
# from the Linux console fonts of Debian's console-data package into a C++
# source of glyph tables (tools/psf2cpp.cpp).
set(KORVELANDE_FONT_DIR "/usr/share/consolefonts" CACHE PATH
    "Directory holding the Linux console fonts (Debian package console-data)")

set(_korvelande_fonts "8x16:default8x16" "8x14:cp865-8x14" "8x8:cp865-8x8")
set(_font_args "")
set(_font_psf "")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fonts)
foreach(entry ${_korvelande_fonts})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 size)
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
  list(APPEND _font_args ${size}=${psf})
endforeach()

add_executable(psf2cpp ${PROJECT_SOURCE_DIR}/tools/psf2cpp.cpp)
target_include_directories(psf2cpp PRIVATE ${PROJECT_SOURCE_DIR})
set(KORVELANDE_FONT_SOURCES ${CMAKE_BINARY_DIR}/generated/font_data.cpp)
add_custom_command(OUTPUT ${KORVELANDE_FONT_SOURCES}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
                   COMMAND psf2cpp ${KORVELANDE_FONT_SOURCES} ${_font_args}
                   DEPENDS psf2cpp ${_font_psf} VERBATIM)
