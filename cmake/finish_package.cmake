# Run by CPack on the staged files before the Debian package is made: strips
# the programs as Debian's own packaging does, with the compiler's notes
# (.comment, .note) that a user's copy has no use for, and adds what only the
# package carries: lintian's overrides, each with its reason.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
file(GLOB programs "${staged}/libexec/pitwright/*")
foreach(program IN LISTS programs)
    if(NOT IS_DIRECTORY "${program}" AND NOT IS_SYMLINK "${program}")
        execute_process(COMMAND "${CPACK_STRIP_PROGRAM}" --remove-section=.comment
                                --remove-section=.note "${program}"
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "could not strip ${program}")
        endif()
    endif()
endforeach()
file(MAKE_DIRECTORY "${staged}/share/lintian/overrides")
file(COPY_FILE "${CPACK_PITWRIGHT_SOURCE_DIR}/data/pitwright.lintian-overrides"
     "${staged}/share/lintian/overrides/pitwright" ONLY_IF_DIFFERENT)
