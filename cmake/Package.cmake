# What a desktop installs beside the program (the menu entry, the icon, the
# AppStream metadata, the manual pages, the README and its pictures) and,
# with KORVELANDE_PACKAGE=ON, the Debian package of it all: CPack's DEB
# generator over these install rules (scripts/build-package.sh), with the
# checks of tests/package registered as the ctest label "package".
option(KORVELANDE_PACKAGE "Build the Debian package (cpack -G DEB) and register its checks" OFF)

# The application's id (reverse DNS, lower case as AppStream asks) names
# the menu entry, the icon and the metainfo file.
set(KORVELANDE_APP_ID org.korvelande.korvelande)
set(_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_out})

install(FILES ${_pkg}/${KORVELANDE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/${KORVELANDE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The scene files' type (application/x-korvelande-scene, *.korvelande) for
# the shared MIME database, which the menu entry opens; shared-mime-info's
# trigger rebuilds the database when the package comes and goes.
install(FILES ${_pkg}/${KORVELANDE_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${_pkg}/${KORVELANDE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual pages carry the program's version and name the README where
# it is installed (compressed in the package); man reads them compressed.
if(KORVELANDE_PACKAGE)
  set(KORVELANDE_README ${CMAKE_INSTALL_FULL_DOCDIR}/README.md.gz)
else()
  set(KORVELANDE_README ${CMAKE_INSTALL_FULL_DOCDIR}/README.md)
endif()
# gzip -n leaves the name and time out, so that a rebuild gives the same bytes.
set(_generated "")
foreach(lang en fr)
  if(lang STREQUAL en)
    set(_src ${_pkg}/korvelande.1.in)
    set(_dir ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    set(_src ${_pkg}/korvelande.${lang}.1.in)
    set(_dir ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
  endif()
  configure_file(${_src} ${_out}/man-${lang}/korvelande.1 @ONLY)
  add_custom_command(OUTPUT ${_out}/man-${lang}/korvelande.1.gz
                     COMMAND gzip -9nf -k ${_out}/man-${lang}/korvelande.1
                     DEPENDS ${_out}/man-${lang}/korvelande.1 VERBATIM)
  list(APPEND _generated ${_out}/man-${lang}/korvelande.1.gz)
  install(FILES ${_out}/man-${lang}/korvelande.1.gz DESTINATION ${_dir})
endforeach()

# The README's pictures, beside it as in the source tree, so that its
# picture links hold.
install(FILES ${PROJECT_SOURCE_DIR}/docs/screenshot-1024x768.png ${PROJECT_SOURCE_DIR}/docs/screenshot-web.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

if(NOT KORVELANDE_PACKAGE)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  add_custom_target(korvelande_desktop_files DEPENDS ${_generated})
  # Built with the program, so that installing after `--target korvelande`
  # finds them.
  add_dependencies(korvelande korvelande_desktop_files)
  return()
endif()

# --- the Debian package --------------------------------------------------------

# The package's version is the program's: its changelog and its AppStream
# release must name it.
file(STRINGS ${_pkg}/changelog _first LIMIT_COUNT 1)
if(NOT _first MATCHES "^korvelande \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with '${_first}': add an entry for "
                      "korvelande ${PROJECT_VERSION} at its top.")
endif()
file(READ ${_pkg}/${KORVELANDE_APP_ID}.metainfo.xml _metainfo)
if(NOT _metainfo MATCHES "<releases>[ \t\r\n]*<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "packaging/${KORVELANDE_APP_ID}.metainfo.xml: the first <release> "
                      "must be version ${PROJECT_VERSION}, with its date.")
endif()

# The icon's PNG sizes for the hicolor theme, drawn from its SVG at build
# time: one drawing to maintain, never a stale picture.
find_program(KORVELANDE_RSVG_CONVERT rsvg-convert)
if(NOT KORVELANDE_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing: install the Debian package librsvg2-bin "
                      "(scripts/install-deps.sh package).")
endif()
foreach(size 16 24 32 48 64 128 256)
  set(_png ${_out}/icons/${size}/${KORVELANDE_APP_ID}.png)
  add_custom_command(OUTPUT ${_png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${_out}/icons/${size}
                     COMMAND ${KORVELANDE_RSVG_CONVERT} -w ${size} -h ${size}
                             -o ${_png} ${_pkg}/${KORVELANDE_APP_ID}.svg
                     DEPENDS ${_pkg}/${KORVELANDE_APP_ID}.svg VERBATIM)
  list(APPEND _generated ${_png})
  install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The program stripped as Debian strips it (dh_strip): symbols, the
# compiler's .comment and the .note section go.
find_program(KORVELANDE_STRIP NAMES ${CMAKE_STRIP} strip REQUIRED)
install(CODE "execute_process(COMMAND ${KORVELANDE_STRIP} --remove-section=.comment --remove-section=.note
                      --strip-unneeded \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/korvelande
                      COMMAND_ERROR_IS_FATAL ANY)")

# Debian's documentation: the README compressed (Policy 12.3), the changelog
# as changelog.gz (a native package), the copyright file beside them. The
# licence's text is Debian's own (/usr/share/common-licenses).
foreach(pair "README.md=${PROJECT_SOURCE_DIR}/README.md" "changelog=${_pkg}/changelog")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 _name)
  list(GET pair 1 _src)
  add_custom_command(OUTPUT ${_out}/${_name}.gz
                     COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${_src} ${_out}/${_name}.gz
                     DEPENDS ${_src} VERBATIM)
  list(APPEND _generated ${_out}/${_name}.gz)
  install(FILES ${_out}/${_name}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endforeach()
install(FILES ${_pkg}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${_pkg}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME korvelande)
add_custom_target(korvelande_desktop_files DEPENDS ${_generated})
add_dependencies(korvelande korvelande_desktop_files)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE KORVELANDE_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvelande)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KORVELANDE developers")
set(CPACK_PACKAGE_CONTACT "KORVELANDE developers <dev@korvelande.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching animation of standing waves and the Lorentz formulas")
set(CPACK_PACKAGE_DESCRIPTION
    "KORVELANDE is an interactive teaching animation, in French, of transverse
standing waves on a string and of the Lorentz formulas read in classical
wave mechanics, for physics lessons. The string at rest carries the wave
y = f(ct - x) - f(ct + x), whose nodes stay still; the same wave set in
motion at a velocity v shows the moving string contracted and its nodes
travelling at v, and velocities that add relativistically. Clocks on the
strings show the local time the wave carries, and the twins' experiment
compares them.

Everything is steered with the keyboard or by clicking boxes below the
animation; new wave profiles can be drawn with the mouse.")
set(CPACK_DEBIAN_FILE_NAME korvelande_${PROJECT_VERSION}_${KORVELANDE_DEB_ARCH}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KORVELANDE_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

# The package's checks (tests/package/check_package.sh CHECK DEB WORKDIR),
# run after cpack has built the package.
enable_testing()
set(KORVELANDE_DEB ${CMAKE_BINARY_DIR}/${CPACK_DEBIAN_FILE_NAME})
foreach(check contents lintian desktop-entry appstream manual-pages window depends install)
  add_test(NAME package.${check}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/check_package.sh ${check} ${KORVELANDE_DEB}
                   ${CMAKE_BINARY_DIR}/package-checks)
  set_tests_properties(package.${check} PROPERTIES LABELS package TIMEOUT 300 SKIP_RETURN_CODE 77)
endforeach()
# The tests of the check script itself (tests/package/test_*.sh DEB), on the
# same package.
file(GLOB _package_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/package/test_*.sh)
foreach(script ${_package_tests})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME package.${name} COMMAND bash ${script} ${KORVELANDE_DEB})
  set_tests_properties(package.${name} PROPERTIES LABELS package TIMEOUT 300 SKIP_RETURN_CODE 77
                       COST 90 RESOURCE_LOCK korvelande_dpkg)
endforeach()
# The slowest first (four installs and two removals with their triggers),
# so that the others run beside it. The machine has one dpkg and one /usr:
# what installs the package or puts files where it goes runs alone.
set_tests_properties(package.install PROPERTIES COST 100 RESOURCE_LOCK korvelande_dpkg)
