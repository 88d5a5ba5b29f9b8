# The Windows build installs as one folder, ready to run where it is
# unpacked: both programs, CamTextures, the DLLs they load (Qt's and
# MinGW-w64's runtime, found from the programs' imports with objdump -p),
# and Qt's platform plugin and styles. `cpack -G ZIP` packs that folder as
# pitwright-windows.zip.
install(TARGETS pitwright pitwright-cli RUNTIME DESTINATION .)
install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/CamTextures DESTINATION .)

get_target_property(_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT _qt_core_dll)
    get_target_property(_qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(_qt_bin ${_qt_core_dll} DIRECTORY)
get_filename_component(_qt_plugins ${_qt_bin}/../plugins ABSOLUTE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
    OUTPUT_VARIABLE _libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_gcc_dir ${_libgcc} DIRECTORY)
find_program(PITWRIGHT_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump REQUIRED)

install(DIRECTORY ${_qt_plugins}/platforms DESTINATION . FILES_MATCHING PATTERN "qwindows.dll")
install(DIRECTORY ${_qt_plugins}/styles DESTINATION . FILES_MATCHING PATTERN "*.dll")
install(CODE "
    set(PITWRIGHT_OBJDUMP \"${PITWRIGHT_OBJDUMP}\")
    set(PITWRIGHT_DLL_DIRS \"${_qt_bin};${_gcc_dir};/usr/x86_64-w64-mingw32/lib\")
    set(PITWRIGHT_INSTALL_DIR \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/windows_dlls.cmake)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME pitwright)
set(CPACK_PACKAGE_FILE_NAME pitwright-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_VENDOR "Pitwright")
include(CPack)
