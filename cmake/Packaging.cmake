# The Debian package quillon, made by CPack's DEB generator (scripts/package.sh). Its dependencies
# are those dpkg-shlibdeps finds for the programs' libraries; what only runs beside them is recommended.
set(QUILLON_MAINTAINER "Quillon developers <quillon@example.org>" CACHE STRING
    "Maintainer of the Debian package: name <address>")
set(QUILLON_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quillon)

configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/packaging/README.md COPYONLY)
# Debian keeps a package's change log and its longer documents compressed.
quillon_gzip(package_documents ${CMAKE_BINARY_DIR}/packaging changelog README.md)

install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${QUILLON_DOC_DIR})
# What only the package holds: its lintian overrides, and the README compressed as Debian has it.
option(QUILLON_DEBIAN_PACKAGE "Install what only the Debian package holds" OFF)
if(QUILLON_DEBIAN_PACKAGE)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillon)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/README.md.gz DESTINATION ${QUILLON_DOC_DIR})
else()
    install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${QUILLON_DOC_DIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for industrial cellular IP modems")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillon configures an industrial cellular IP modem over a serial line: it\n"
    "catches the modem's power-on banner, reads its settings into parameter pages\n"
    "and writes back only what changed. It also offers device queries, restart,\n"
    "factory reset, settings backup and restore, firmware upload and a serial\n"
    "terminal, for local ports and for ports on network port servers.\n"
    "\n"
    "The package holds the window program quillon, the command line quillon-cli\n"
    "that provisions many modems at once, the simulated modem quillon-modem-sim\n"
    "and the Ansible collection quillon.modem.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUILLON_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Chinese window needs CJK glyphs, and Qt's own dialogs their translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ansible-core, ser2net")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
