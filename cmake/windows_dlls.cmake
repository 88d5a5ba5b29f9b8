# Copies beside the installed programs every DLL they load that is not part
# of Windows itself: the imports of each .exe and plugin, read with
# objdump -p, then the imports of those DLLs in turn.
# Set by the caller: PITWRIGHT_OBJDUMP, PITWRIGHT_DLL_DIRS, PITWRIGHT_INSTALL_DIR.
file(GLOB_RECURSE _pending ${PITWRIGHT_INSTALL_DIR}/*.exe ${PITWRIGHT_INSTALL_DIR}/*.dll)
set(_done)
while(_pending)
    list(POP_FRONT _pending _binary)
    execute_process(COMMAND ${PITWRIGHT_OBJDUMP} -p ${_binary} OUTPUT_VARIABLE _dump
        RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "objdump -p ${_binary} failed")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" _imports "${_dump}")
    foreach(_import IN LISTS _imports)
        string(REGEX REPLACE "DLL Name: " "" _name "${_import}")
        string(TOLOWER "${_name}" _key)
        # list(FIND), not IN_LIST: a policy set in an install script would
        # leak into the script that includes it.
        list(FIND _done "${_key}" _seen)
        if(NOT _seen EQUAL -1)
            continue()
        endif()
        list(APPEND _done ${_key})
        foreach(_dir IN LISTS PITWRIGHT_DLL_DIRS)
            if(EXISTS ${_dir}/${_name})
                message(STATUS "Runtime DLL: ${_name}")
                file(COPY ${_dir}/${_name} DESTINATION ${PITWRIGHT_INSTALL_DIR})
                list(APPEND _pending ${PITWRIGHT_INSTALL_DIR}/${_name})
                break()
            endif()
        endforeach()
        # Not in those folders: a DLL of Windows itself.
    endforeach()
endwhile()
