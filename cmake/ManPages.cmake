# The manual pages, kept beside their programs' code: each NAME.1.in is written with the project's
# version into build/man/NAME.1 and compressed into NAME.1.gz, which is what is installed. gzip -n
# leaves out the name and time stamp, so the same page always gives the same bytes.
set(QUILLON_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(man_sources src/app/quillon.1.in src/cli/quillon-cli.1.in sim/quillon-modem-sim.1.in)
find_program(GZIP_PROGRAM gzip REQUIRED)
set(man_pages)
foreach(source ${man_sources})
    get_filename_component(page ${source} NAME_WLE)
    configure_file(${CMAKE_SOURCE_DIR}/${source} ${QUILLON_MAN_DIR}/${page} @ONLY)
    add_custom_command(OUTPUT ${QUILLON_MAN_DIR}/${page}.gz
        COMMAND ${GZIP_PROGRAM} -9nkf ${page}
        WORKING_DIRECTORY ${QUILLON_MAN_DIR}
        DEPENDS ${QUILLON_MAN_DIR}/${page} VERBATIM)
    list(APPEND man_pages ${QUILLON_MAN_DIR}/${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
