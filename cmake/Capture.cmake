# Pictures and films of the screen (capture/): the PNG through
# stb_image_write (Debian's libstb-dev, a header that builds for both front
# ends), the animated GIF through giflib: Debian's libgif-dev on the
# desktop; in the browser build giflib's Debian source package (the
# upstream tarball and Debian's patches), fetched from Debian's archive with
# pinned SHA-256 sums, patched as Debian patches it and built with the
# program. Without those sources the browser build has no films
# (filmAvailable() is false) and says so when it is configured.

find_path(KORVELANDE_STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include/stb
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KORVELANDE_STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_image_write.h is missing: install the Debian package libstb-dev "
                      "(scripts/install-deps.sh run).")
endif()
# Only stb's own folder: nothing else of the host's headers reaches the
# browser build.
target_include_directories(korvelande_core SYSTEM PRIVATE ${KORVELANDE_STB_INCLUDE_DIR})

if(NOT EMSCRIPTEN)
  find_package(GIF 5 QUIET)
  if(NOT GIF_FOUND)
    message(FATAL_ERROR "giflib is missing: install the Debian package libgif-dev "
                        "(scripts/install-deps.sh run).")
  endif()
  find_package(ZLIB QUIET)
  if(NOT ZLIB_FOUND)
    message(FATAL_ERROR "zlib is missing: install the Debian package zlib1g-dev "
                        "(scripts/install-deps.sh run).")
  endif()
  target_link_libraries(korvelande_core PRIVATE GIF::GIF ZLIB::ZLIB)
  target_compile_definitions(korvelande_core PRIVATE KORVELANDE_HAVE_GIFLIB=1 KORVELANDE_HAVE_ZLIB=1)
  return()
endif()

# --- the browser build: giflib from Debian's source package ------------------
# The versions bookworm ships; the sums are those of the signed archive's
# Sources index (Release -> Sources.xz -> the .dsc's Checksums-Sha256).
set(_giflib_files
    giflib_5.2.1.orig.tar.gz
    31da5562f44c5f15d63340a09a4fd62b48c45620cd302f77a6d9acf0077879bd
    c3f774dcbdf26afded7788979c8081d33c6426dc
    giflib_5.2.1-2.5+deb12u1.debian.tar.xz
    efa4369de943f7918c2b0b049a125268937ab12039ea6ed01d34ab2125def0df
    988ebe42c35c0cac9d36a006fba719b7cc62a702)
set(KORVELANDE_GIFLIB_SOURCES "" CACHE PATH
    "A folder holding the giflib source package's two files (else they come from Debian's archive)")
set(_giflib_dir ${CMAKE_BINARY_DIR}/giflib)
set(_giflib_src ${_giflib_dir}/giflib-5.2.1)
set(_giflib_stamp ${_giflib_dir}/prepared-5.2.1-2.5+deb12u1)

# Fetches one file into the build folder: the given folder first, then the
# archive's pool, then snapshot.debian.org by the file's SHA-1 (a file once
# in the archive stays there). Sets ${ok} false with ${why} when none gives
# the file whose SHA-256 is pinned.
function(_korvelande_fetch_giflib_file name sha256 sha1 ok why)
  set(dest ${_giflib_dir}/${name})
  set(${ok} TRUE PARENT_SCOPE)
  if(EXISTS ${dest})
    file(SHA256 ${dest} have)
    if(have STREQUAL sha256)
      return()
    endif()
  endif()
  if(KORVELANDE_GIFLIB_SOURCES AND EXISTS ${KORVELANDE_GIFLIB_SOURCES}/${name})
    file(SHA256 ${KORVELANDE_GIFLIB_SOURCES}/${name} have)
    if(have STREQUAL sha256)
      file(COPY_FILE ${KORVELANDE_GIFLIB_SOURCES}/${name} ${dest})
      return()
    endif()
    set(problems "${KORVELANDE_GIFLIB_SOURCES}/${name}: SHA-256 ${have}, not ${sha256}; ")
  endif()
  foreach(url http://deb.debian.org/debian/pool/main/g/giflib/${name}
              http://snapshot.debian.org/file/${sha1})
    file(DOWNLOAD ${url} ${dest}.part STATUS status TIMEOUT 120 INACTIVITY_TIMEOUT 30)
    list(GET status 0 code)
    if(code EQUAL 0)
      file(SHA256 ${dest}.part have)
      if(have STREQUAL sha256)
        file(RENAME ${dest}.part ${dest})
        return()
      endif()
      string(APPEND problems "${url}: SHA-256 ${have}, not ${sha256}; ")
    else()
      list(GET status 1 message)
      string(APPEND problems "${url}: ${message}; ")
    endif()
    file(REMOVE ${dest}.part)
  endforeach()
  set(${ok} FALSE PARENT_SCOPE)
  set(${why} "${problems}" PARENT_SCOPE)
endfunction()

set(_giflib_ready TRUE)
set(_giflib_why "")
if(NOT EXISTS ${_giflib_stamp})
  file(MAKE_DIRECTORY ${_giflib_dir})
  while(_giflib_files)
    list(POP_FRONT _giflib_files name sha256 sha1)
    _korvelande_fetch_giflib_file(${name} ${sha256} ${sha1} ok why)
    if(NOT ok)
      set(_giflib_ready FALSE)
      string(APPEND _giflib_why "${why}")
    endif()
  endwhile()
  find_program(KORVELANDE_PATCH patch)
  if(_giflib_ready AND NOT KORVELANDE_PATCH)
    set(_giflib_ready FALSE)
    set(_giflib_why "patch(1) is missing (Debian package patch)")
  endif()
  if(_giflib_ready)
    # As dpkg-source unpacks a 3.0 (quilt) package: the upstream tree, then
    # Debian's patches in the order of their series.
    file(REMOVE_RECURSE ${_giflib_src} ${_giflib_dir}/debian)
    file(ARCHIVE_EXTRACT INPUT ${_giflib_dir}/giflib_5.2.1.orig.tar.gz DESTINATION ${_giflib_dir})
    file(ARCHIVE_EXTRACT INPUT ${_giflib_dir}/giflib_5.2.1-2.5+deb12u1.debian.tar.xz
         DESTINATION ${_giflib_src})
    file(STRINGS ${_giflib_src}/debian/patches/series _series REGEX "^[^#]")
    foreach(p ${_series})
      execute_process(COMMAND ${KORVELANDE_PATCH} -p1 --forward --batch --quiet
                              -i debian/patches/${p}
                      WORKING_DIRECTORY ${_giflib_src} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
      if(NOT rc EQUAL 0)
        set(_giflib_ready FALSE)
        set(_giflib_why "Debian's patch ${p} does not apply")
        break()
      endif()
    endforeach()
    if(_giflib_ready)
      file(TOUCH ${_giflib_stamp})
    endif()
  endif()
endif()

if(NOT _giflib_ready)
  message(WARNING "The browser build has no films (no animated GIF): giflib's Debian sources "
                  "could not be had: ${_giflib_why} Give a folder holding "
                  "giflib_5.2.1.orig.tar.gz and giflib_5.2.1-2.5+deb12u1.debian.tar.xz "
                  "with -DKORVELANDE_GIFLIB_SOURCES=<folder>.")
  return()
endif()

enable_language(C)
# The encoder's part of the library: writing, its hash table, colour maps
# and error strings.
add_library(korvelande_giflib STATIC
            ${_giflib_src}/egif_lib.c ${_giflib_src}/gif_hash.c ${_giflib_src}/gifalloc.c
            ${_giflib_src}/gif_err.c ${_giflib_src}/openbsd-reallocarray.c)
target_include_directories(korvelande_giflib SYSTEM PUBLIC ${_giflib_src})
# Not our code: its warnings are not ours to fix.
target_compile_options(korvelande_giflib PRIVATE -w)
target_link_libraries(korvelande_core PRIVATE korvelande_giflib)
target_compile_definitions(korvelande_core PRIVATE KORVELANDE_HAVE_GIFLIB=1)
message(STATUS "Films in the browser build: giflib 5.2.1-2.5+deb12u1 from ${_giflib_src}")
