# expat, the XML parser that reads saved state blocks, linked statically so the
# plug-in module carries its own copy (and does not bind to a host's). On Linux
# it is Debian's libexpat1-dev; for Windows scripts/windows-deps.sh cross-builds
# it from Debian's source and passes its prefix in PELMORA_WINDOWS_DEPS.

if(WIN32)
    find_path(PELMORA_EXPAT_INCLUDE_DIR expat.h
        PATHS ${PELMORA_WINDOWS_DEPS} PATH_SUFFIXES include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_library(PELMORA_EXPAT_LIBRARY NAMES libexpat.a libexpatMD.a libexpatMT.a
        PATHS ${PELMORA_WINDOWS_DEPS} PATH_SUFFIXES lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
else()
    find_path(PELMORA_EXPAT_INCLUDE_DIR expat.h)
    find_library(PELMORA_EXPAT_LIBRARY NAMES libexpat.a)
endif()

if(NOT PELMORA_EXPAT_INCLUDE_DIR OR NOT PELMORA_EXPAT_LIBRARY)
    message(FATAL_ERROR "The static expat library was not found: on Linux install libexpat1-dev "
                        "(scripts/setup.sh); for Windows build it with scripts/windows-deps.sh (scripts/windows.sh does)")
endif()

add_library(pelmora_expat INTERFACE)
target_include_directories(pelmora_expat SYSTEM INTERFACE ${PELMORA_EXPAT_INCLUDE_DIR})
target_link_libraries(pelmora_expat INTERFACE ${PELMORA_EXPAT_LIBRARY})
if(WIN32)
    target_compile_definitions(pelmora_expat INTERFACE XML_STATIC)
endif()

# A shared module that links it keeps expat's symbols to itself (a DLL exports only
# what is marked for export anyway).
function(pelmora_hide_expat_symbols module_target)
    if(NOT WIN32 AND NOT APPLE)
        target_link_options(${module_target} PRIVATE "LINKER:--exclude-libs,libexpat.a")
    endif()
endfunction()
