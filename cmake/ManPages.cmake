# The manual pages, kept beside their programs' code: each NAME.1.in is written with the project's
# version into build/man/NAME.1 and compressed into NAME.1.gz, which is what is installed.
set(QUILLON_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(man_sources src/app/quillon.1.in src/cli/quillon-cli.1.in sim/quillon-modem-sim.1.in)
set(man_pages)
foreach(source ${man_sources})
    get_filename_component(page ${source} NAME_WLE)
    configure_file(${CMAKE_SOURCE_DIR}/${source} ${QUILLON_MAN_DIR}/${page} @ONLY)
    list(APPEND man_pages ${page})
endforeach()
quillon_gzip(man_pages ${QUILLON_MAN_DIR} ${man_pages})
list(TRANSFORM man_pages PREPEND ${QUILLON_MAN_DIR}/)
list(TRANSFORM man_pages APPEND .gz)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
