# Installing Dashwren: the program in bin/, its data in share/dashwren/ (found by
# the program relative to itself, so any prefix works without rebuilding), the
# desktop entry, icon and AppStream metainfo where desktops look for them, and a
# Debian package made by CPack (cpack -G DEB).
include(GNUInstallDirs)
# Installing (and packaging) takes the program as built; it does not build the tests
# and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(DASHWREN_APP_ID org.dashwren.Dashwren)
set(DASHWREN_DATA_DIR ${CMAKE_INSTALL_DATADIR}/dashwren)
set(DASHWREN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/dashwren)

# The program looks for its installed data this way from its own folder.
file(RELATIVE_PATH DASHWREN_DATA_FROM_PROGRAM
     ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/dashwren)
set_property(SOURCE app/files/app_paths.cpp TARGET_DIRECTORY dw_app_files APPEND PROPERTY COMPILE_DEFINITIONS
             DASHWREN_DATA_FROM_PROGRAM="${DASHWREN_DATA_FROM_PROGRAM}")
set_property(SOURCE app/cli/contests_command.cpp TARGET_DIRECTORY dw_cli_contests APPEND PROPERTY
             COMPILE_DEFINITIONS DASHWREN_DATA_FROM_PROGRAM="${DASHWREN_DATA_FROM_PROGRAM}")

install(TARGETS dashwren RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/ DESTINATION ${DASHWREN_DATA_DIR})
install(FILES dist/${DASHWREN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${DASHWREN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/icons/${DASHWREN_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
    install(FILES dist/icons/${DASHWREN_APP_ID}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${DASHWREN_APP_ID}.png)
endforeach()

# Debian wants the manual page and the changelog compressed, without a time stamp
# (so that two builds give the same bytes).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/dist)
foreach(doc dashwren.1 debian/changelog)
    get_filename_component(name ${doc} NAME)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/dist/${doc})
    execute_process(COMMAND gzip -9n --stdout ${CMAKE_SOURCE_DIR}/dist/${doc}
                    OUTPUT_FILE ${CMAKE_BINARY_DIR}/dist/${name}.gz
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/dist/dashwren.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE dist/debian/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz
        DESTINATION ${DASHWREN_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dashwren)
set(CPACK_PACKAGE_VENDOR "The Dashwren developers")
set(CPACK_PACKAGE_CONTACT "The Dashwren developers <maintainers@dashwren.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://dashwren.org/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Morse code trainer with simulated CW contests")
set(CPACK_PACKAGE_DESCRIPTION
    "Dashwren trains radio amateurs to copy Morse code (CW) at contest speed.\n\
Simulated stations answer the operator's CQ (Run), call CQ to be found\n\
(S&P, search and pounce) or work contacts by themselves (Demo); the operator\n\
copies their call signs and exchanges and logs them. It also offers code\n\
practice with the operator's own text files, its practice texts or random\n\
QSOs with a robot station, saved as a sound file if wished, with background\n\
static and interference to copy through, and keeps a history of the\n\
operator's sessions with charts of rate and miscopied characters.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies come from the libraries the program links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plugins Qt loads by name at run time, which no library link shows: the SVG picture
# and icon plugins (the combo arrows, the check marks, the Tune icon, the banner) and
# the history's SQLite driver. The platform plugins (xcb, offscreen) and the other
# picture formats come with libqt6gui6, which the link names. The install check
# (tools/check-install.sh) lists the plugins the program loads and fails when one's
# package is missing here. hamradio-files holds the lists of calls and countries the
# contest definitions draw their stations from.
# libserialport0 (the key on a serial port's modem lines) is linked and so found by
# dpkg-shlibdeps too; it is named so that the key's one run-time library is plain.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libqt6sql6-sqlite, hamradio-files, libserialport0")
include(CPack)

# The install as a user meets it: validated metadata, an installed program started
# from elsewhere without write access to its install, and a portable copy.
if(DASHWREN_TESTS)
    add_test(NAME install_checks
             COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check-install.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install_checks PROPERTIES TIMEOUT 300)
endif()
