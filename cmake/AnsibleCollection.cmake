# The Ansible collection quillon.modem as it is installed: the files of ansible/ and galaxy.yml with
# the project's version, gathered in the build folder, where the tests and the benchmark take it.
set(QUILLON_COLLECTION_DIR ${CMAKE_BINARY_DIR}/ansible)
file(GLOB_RECURSE collection_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/ansible
     ${CMAKE_SOURCE_DIR}/ansible/*)
list(FILTER collection_sources EXCLUDE REGEX "(__pycache__|\\.pyc$|^galaxy\\.yml\\.in$)")
set(collection_files)
foreach(file ${collection_sources})
    add_custom_command(OUTPUT ${QUILLON_COLLECTION_DIR}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/ansible/${file} ${QUILLON_COLLECTION_DIR}/${file}
        DEPENDS ${CMAKE_SOURCE_DIR}/ansible/${file} VERBATIM)
    list(APPEND collection_files ${QUILLON_COLLECTION_DIR}/${file})
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/ansible/galaxy.yml.in ${QUILLON_COLLECTION_DIR}/galaxy.yml @ONLY)
add_custom_target(ansible_collection ALL DEPENDS ${collection_files})

# Where Debian's ansible-core looks for collections of the system, with the prefix /usr.
install(DIRECTORY ${QUILLON_COLLECTION_DIR}/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ansible/collections/ansible_collections/quillon/modem
        PATTERN "__pycache__" EXCLUDE PATTERN "*.pyc" EXCLUDE)
