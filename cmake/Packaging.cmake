# Debian packages from the install rules: `tovi` (the app, its agent and tools, the desktop
# files and man pages) and `tovi-server` (the server and its service unit), each from its own
# install component. Build them from a /usr build (the deb preset):
#
#   cmake --preset deb && cmake --build --preset deb && cpack --preset deb
#
# dpkg-shlibdeps finds the libraries the programs link; what they load at run time (Qt's QML
# modules and plugins, GStreamer's decoders, OpenSSL for Qt's TLS) is listed here.

include(GNUInstallDirs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovi)
set(CPACK_PACKAGE_VENDOR Tovi)
set(CPACK_PACKAGE_CONTACT "Tovi <${TOVI_CONTACT_MAIL}>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Each package's own first line of its description is its synopsis; an empty summary keeps
# CPack from putting the project's one in front of both.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL app server)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tovi.ro/")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_APP_PACKAGE_NAME tovi)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION misc)
string(CONCAT CPACK_DEBIAN_APP_DESCRIPTION
    "inspirational quotes in Romanian, one at a time\n"
    "Tovi shows short inspirational quotes in Romanian (citate), one at a\n"
    "time: draw a new one, go back and forth through the ones seen, keep\n"
    "favourites under categories of your own, search without minding\n"
    "diacritics, get a quote as a notification, save it as a picture and\n"
    "listen to calm music while reading. tovi-notifier delivers the planned\n"
    "notifications while the app is closed; tovi-data shows and edits the\n"
    "app's files.")
# The QML modules the layouts import, and those Qt's own file dialog imports when the
# desktop offers none of its own (Layouts, FolderListModel, Controls with its styles).
set(tovi_qml_modules
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-shapes
    qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
    qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel)
# Plugins: SVG pictures and icons, read-aloud over speech-dispatcher, Ogg and MP3 decoding,
# and the OpenSSL that Qt's TLS plugin loads.
set(tovi_plugins libqt6svg6 qt6-speech-speechd-plugin gstreamer1.0-plugins-base
    gstreamer1.0-plugins-good libssl3)
list(JOIN tovi_qml_modules ", " qml_modules)
list(JOIN tovi_plugins ", " plugins)
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "${qml_modules}, ${plugins}")
# A voice for read-aloud, and the decoder of the M4A files a user may pick.
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS "speech-dispatcher, espeak-ng, gstreamer1.0-libav")
set(CPACK_DEBIAN_APP_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/assets/packaging/tovi/conffiles)

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME tovi-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
string(CONCAT CPACK_DEBIAN_SERVER_DESCRIPTION
    "quote server of the Tovi app\n"
    "tovi-server serves the Tovi app's quote list and takes the quotes users\n"
    "send for review, over HTTPS, with its data in SQLite or PostgreSQL. It\n"
    "comes with a hardened systemd unit; the review commands run on the host.")
# The system user comes from systemd-sysusers, or from adduser where systemd is missing.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "libqt6sql6-sqlite, adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "libqt6sql6-psql")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/assets/packaging/tovi-server/postinst
    ${PROJECT_SOURCE_DIR}/assets/packaging/tovi-server/prerm
    ${PROJECT_SOURCE_DIR}/assets/packaging/tovi-server/postrm)

# Each package's copyright and changelog, as Debian keeps them, compressed without a time
# stamp; the changelog's date is SOURCE_DATE_EPOCH's where it is set.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(package tovi tovi-server)
    set(docs ${CMAKE_BINARY_DIR}/packaging/${package})
    file(MAKE_DIRECTORY ${docs})
    file(WRITE ${docs}/changelog.Debian
         "${package} (${PROJECT_VERSION}-1) unstable; urgency=medium\n\n"
         "  * Built from the project's own CMake install rules.\n\n"
         " -- Tovi <${TOVI_CONTACT_MAIL}>  ${changelog_date}\n")
    execute_process(COMMAND gzip -9nf ${docs}/changelog.Debian RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip could not compress ${docs}/changelog.Debian")
    endif()
    if(package STREQUAL "tovi")
        set(component app)
    else()
        set(component server)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/assets/packaging/copyright
                  ${docs}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component}
            EXCLUDE_FROM_ALL)
endforeach()

# The packages' paths are decided when the build is configured (the unit's ExecStart=, the
# autostart folder), so cpack refuses a build for another prefix rather than pack it wrong.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/CPackPrefixCheck.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "if(CPACK_GENERATOR STREQUAL \"DEB\" AND NOT \"${CMAKE_INSTALL_PREFIX}\" STREQUAL \"/usr\")\n"
     "    message(FATAL_ERROR \"Debian packages come from a build for /usr, not ${CMAKE_INSTALL_PREFIX}: \"\n"
     "                        \"cmake --preset deb && cmake --build --preset deb && cpack --preset deb\")\n"
     "endif()\n")

include(CPack)
