# Kelvane installed as a desktop application: the program, its resources, the desktop entry
# with its icon, the AppStream metadata, the manual page and the device access rule
# (`cmake --install`, `make install PREFIX=...`), and a Debian package (`cpack -G DEB`).
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/KelvaneUdevRule.cmake)

set(dist ${CMAKE_SOURCE_DIR}/dist)
set(installed ${CMAKE_BINARY_DIR}/install-files)

install(TARGETS kelvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program reads <prefix>/share/kelvane, beside its own folder (win::ResourceFolder).
install(DIRECTORY ${KELVANE_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvane)
install(FILES ${dist}/${KELVANE_BUNDLE_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The release date of the AppStream metadata and the Debian changelog: the date of the commit
# built, or the day of the build outside a git checkout (SOURCE_DATE_EPOCH, when set, fixes it).
find_package(Git QUIET)
set(KELVANE_RELEASE_DATE "")
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE release_epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_failed)
  if(NOT git_failed AND release_epoch MATCHES "^[0-9]+$")
    set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
    string(TIMESTAMP KELVANE_RELEASE_DATE "%Y-%m-%d" UTC)
    string(TIMESTAMP KELVANE_RELEASE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  endif()
endif()
if(NOT KELVANE_RELEASE_DATE)
  string(TIMESTAMP KELVANE_RELEASE_DATE "%Y-%m-%d" UTC)
  string(TIMESTAMP KELVANE_RELEASE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
configure_file(${dist}/${KELVANE_BUNDLE_ID}.metainfo.xml
  ${installed}/${KELVANE_BUNDLE_ID}.metainfo.xml @ONLY)
install(FILES ${installed}/${KELVANE_BUNDLE_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the Debian changelog are installed compressed, as Debian asks
# (gzip -n: no name or time stamp in the archive, so the same text gives the same bytes).
set(KELVANE_DEBIAN_VERSION ${PROJECT_VERSION}-1)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kelvane)
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed)
foreach(entry kelvane.1=${CMAKE_INSTALL_MANDIR}/man1 changelog.Debian=${doc_dir})
  string(REPLACE "=" ";" entry ${entry})
  list(GET entry 0 name)
  list(GET entry 1 destination)
  configure_file(${dist}/${name} ${installed}/${name} @ONLY)
  add_custom_command(OUTPUT ${installed}/${name}.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -f -k ${installed}/${name}
    DEPENDS ${installed}/${name} VERBATIM)
  list(APPEND compressed ${installed}/${name}.gz)
  install(FILES ${installed}/${name}.gz DESTINATION ${destination})
endforeach()
add_custom_target(kelvane_compressed_docs ALL DEPENDS ${compressed})

# The icon: the SVG, and PNGs rendered from it at the sizes docks and menus ask for.
set(icon_svg ${dist}/icons/${KELVANE_BUNDLE_ID}.svg)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size 48 128 256)
  set(png ${installed}/icons/${size}/${KELVANE_BUNDLE_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${installed}/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${icon_svg} -o ${png}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(kelvane_icons ALL DEPENDS ${icon_pngs})

# The device access rule, for the vendor id of the MTP setting's default. It goes below the
# prefix, in the rules folder of the system's udev (/lib/udev/rules.d gives
# <prefix>/lib/udev/rules.d, which udev reads for the prefix /usr).
kelvane_udev_rule("${KELVANE_MTP_VENDOR_ID}" ${installed}/60-kelvane.rules)
find_package(PkgConfig REQUIRED)
pkg_get_variable(udev_dir udev udevdir)
if(NOT udev_dir)
  set(udev_dir /lib/udev)
endif()
string(REGEX REPLACE "^/+" "" udev_dir "${udev_dir}")
set(KELVANE_UDEV_RULES_DIR "${udev_dir}/rules.d" CACHE STRING
  "Folder of the device access rule, below the install prefix")
install(FILES ${installed}/60-kelvane.rules DESTINATION ${KELVANE_UDEV_RULES_DIR})
if(KELVANE_MTP_VENDOR_ID MATCHES "^0[xX]0000$")
  install(CODE "message(STATUS \"No USB vendor id was configured (KELVANE_MTP_VENDOR_ID): \
the device access rule names no device.\")")
endif()

foreach(vendor 0x1234 0x0000)
  add_test(NAME install_UdevRule_${vendor}
    COMMAND ${CMAKE_COMMAND} -DVENDOR_ID=${vendor}
      -P ${CMAKE_CURRENT_LIST_DIR}/KelvaneUdevRuleTest.cmake)
  set_tests_properties(install_UdevRule_${vendor} PROPERTIES LABELS install
    TIMEOUT ${KELVANE_TEST_TIME_LIMIT})
endforeach()

# The Debian package.
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR Orvelt)
set(CPACK_PACKAGE_CONTACT "Orvelt <support@orvelt.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Put your own points of interest on a GPS device")
# The extended description, below the summary as synopsis; CPack indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kelvane turns a folder of your own points of interest, CSV and GPX
files with their symbol bitmaps and sounds, into one custom POI file.
It installs the file on a GPS device or a memory card, saves it into
a folder, or removes the custom POI files from a device again, all
through one wizard window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${dist}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The program is installed without its debug information: the package's binary is stripped
# and the debug information goes into the kelvane-dbgsym package beside it, when the build
# has any (a build without, such as CI's, gives none).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
install(FILES ${dist}/copyright DESTINATION ${doc_dir})
include(CPack)
