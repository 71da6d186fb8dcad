# quillon_gzip(TARGET DIR NAME...): compresses each DIR/NAME into DIR/NAME.gz as part of the ALL
# target TARGET, as Debian keeps manual pages and longer documents. gzip -n leaves out the name and
# time stamp, so the same file always gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(quillon_gzip target dir)
    set(compressed)
    foreach(name ${ARGN})
        add_custom_command(OUTPUT ${dir}/${name}.gz
            COMMAND ${GZIP_PROGRAM} -9nkf ${name}
            WORKING_DIRECTORY ${dir}
            DEPENDS ${dir}/${name} VERBATIM)
        list(APPEND compressed ${dir}/${name}.gz)
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${compressed})
endfunction()
