# Windows (MinGW-w64 cross-build) additions: the image and compression
# libraries of pelmora_juce, and the plug-in module's version resource.
#
# Debian's JUCE has its bundled zlib, PNG and JPEG code removed and includes the
# system's headers instead. For Windows these are static libraries: libjpeg and
# libpng cross-built from Debian's sources by scripts/windows-deps.sh (their
# install prefixes are given in PELMORA_WINDOWS_DEPS) and Debian's MinGW zlib.
# Linking them statically keeps the plug-in DLL free of any non-system DLL.

set(PELMORA_WINDOWS_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "The folder of the Windows build files")
set(PELMORA_WINDOWS_DEPS "" CACHE STRING "Install prefixes of the cross-built static libjpeg and libpng")

find_path(PELMORA_JPEG_INCLUDE_DIR jpeglib.h
    PATHS ${PELMORA_WINDOWS_DEPS} PATH_SUFFIXES include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(PELMORA_PNG_INCLUDE_DIR png.h
    PATHS ${PELMORA_WINDOWS_DEPS} PATH_SUFFIXES include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_library(PELMORA_JPEG_LIBRARY NAMES libjpeg.a
    PATHS ${PELMORA_WINDOWS_DEPS} PATH_SUFFIXES lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_library(PELMORA_PNG_LIBRARY NAMES libpng16.a
    PATHS ${PELMORA_WINDOWS_DEPS} PATH_SUFFIXES lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
# the static archive, not the import library of zlib1.dll
find_library(PELMORA_ZLIB_LIBRARY NAMES libz.a)

foreach(required PELMORA_JPEG_INCLUDE_DIR PELMORA_PNG_INCLUDE_DIR PELMORA_JPEG_LIBRARY
                 PELMORA_PNG_LIBRARY PELMORA_ZLIB_LIBRARY)
    if(NOT ${required})
        message(FATAL_ERROR "${required} not found: build the Windows libraries with scripts/windows-deps.sh "
                            "and pass their prefixes in PELMORA_WINDOWS_DEPS (scripts/windows.sh does both)")
    endif()
endforeach()

target_include_directories(pelmora_juce PRIVATE ${PELMORA_JPEG_INCLUDE_DIR} ${PELMORA_PNG_INCLUDE_DIR})
target_link_libraries(pelmora_juce PUBLIC ${PELMORA_PNG_LIBRARY} ${PELMORA_JPEG_LIBRARY} ${PELMORA_ZLIB_LIBRARY})

# JUCE 7.0.5 gives a version resource to apps only, not to plug-in modules, so
# the VST3 DLL gets its own, from the plug-in target's company, product name and
# version: US English, code page 1252, numeric version major.minor.patch.0.
enable_language(RC)

function(pelmora_add_version_resource module_target plugin_target)
    get_target_property(pelmora_rc_company ${plugin_target} JUCE_COMPANY_NAME)
    get_target_property(pelmora_rc_product ${plugin_target} JUCE_PRODUCT_NAME)
    get_target_property(pelmora_rc_version ${plugin_target} JUCE_VERSION)
    string(REGEX MATCHALL "[0-9]+" numbers "${pelmora_rc_version}")
    list(APPEND numbers 0 0 0 0)
    list(SUBLIST numbers 0 4 numbers)
    list(JOIN numbers "," pelmora_rc_version_numbers)

    set(rc_file ${CMAKE_CURRENT_BINARY_DIR}/${module_target}_version.rc)
    configure_file(${PELMORA_WINDOWS_CMAKE_DIR}/windows/version.rc.in ${rc_file} @ONLY)
    target_sources(${module_target} PRIVATE ${rc_file})
endfunction()
