# Checks what the core's sources include: no Qt header anywhere under
# CORE_DIR, and each folder only its own layer or a lower one, so the core
# stays a library any front end can link.
#   cmake -DCORE_DIR=<dir> -P check_core_includes.cmake
# Lowest first; demo builds synthetic games from every layer.
set(layers io app model preview wad perf game teamfiles editor demo)

get_filename_component(CORE_DIR "${CORE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${CORE_DIR}" "${CORE_DIR}/*.h" "${CORE_DIR}/*.hpp"
     "${CORE_DIR}/*.cpp")
if(NOT sources)
    message(FATAL_ERROR "no sources under \"${CORE_DIR}\"")
endif()
set(problems "")
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" folder "${source}")
    list(FIND layers "${folder}" rank)
    if(rank EQUAL -1 OR source STREQUAL folder)
        string(APPEND problems "\n  ${source} lies outside the layer folders")
        continue()
    endif()
    file(STRINGS "${CORE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "include[ \t]*<Q")
            string(APPEND problems "\n  ${source} includes a Qt header: ${line}")
        elseif(line MATCHES "include[ \t]*\"([a-z_]+)/")
            list(FIND layers "${CMAKE_MATCH_1}" used)
            if(used GREATER rank)
                string(APPEND problems
                       "\n  ${source} includes ${CMAKE_MATCH_1}/, a higher layer: ${line}")
            endif()
        endif()
    endforeach()
endforeach()
if(problems)
    message(FATAL_ERROR "core includes out of place:${problems}")
endif()
list(LENGTH sources count)
message(STATUS "core includes: ${count} files in place")
