# xsimd, the header-only SIMD library the engine's vector code is written with
# (Debian's libxsimd-dev). Only its headers are used: its CMake package would
# also link xtl, which the engine does not need. The Windows cross-build reads
# the same headers through a folder that holds nothing but them, so no other
# Linux header can leak into it.
find_path(PELMORA_XSIMD_HEADERS xsimd/xsimd.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT PELMORA_XSIMD_HEADERS)
    message(FATAL_ERROR "xsimd headers not found: install libxsimd-dev (scripts/setup.sh)")
endif()

add_library(pelmora_xsimd INTERFACE)
if(CMAKE_CROSSCOMPILING)
    set(pelmora_xsimd_folder ${CMAKE_BINARY_DIR}/xsimd-headers)
    file(MAKE_DIRECTORY ${pelmora_xsimd_folder})
    file(CREATE_LINK ${PELMORA_XSIMD_HEADERS}/xsimd ${pelmora_xsimd_folder}/xsimd SYMBOLIC)
    target_include_directories(pelmora_xsimd SYSTEM INTERFACE ${pelmora_xsimd_folder})
else()
    target_include_directories(pelmora_xsimd SYSTEM INTERFACE ${PELMORA_XSIMD_HEADERS})
endif()
