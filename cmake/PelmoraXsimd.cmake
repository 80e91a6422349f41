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

# One run-time choice of instruction set for the whole plug-in
# (vocabulary/VectorPath.h): on x86-64 the loops that have an AVX2 copy
# compile it from a file of their own, and PELMORA_AVX2 tells the code that
# the copy is there.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(PELMORA_AVX2 ON)
    target_compile_definitions(pelmora_xsimd INTERFACE PELMORA_AVX2=1)
endif()

# Adds a file to a target compiled for AVX2, on x86-64 only. Not for FMA:
# fused multiply-adds round differently, and both paths must give the same
# results. MinGW's GCC cannot align the stack for AVX values, so its aligned
# moves become unaligned ones.
function(pelmora_add_avx2_source target file)
    if(NOT PELMORA_AVX2)
        return()
    endif()
    if(MSVC)
        set(options /arch:AVX2 /fp:precise)
    else()
        set(options -mavx2 -ffp-contract=off)
        if(MINGW)
            list(APPEND options -Wa,-muse-unaligned-vector-move)
        endif()
    endif()
    target_sources(${target} PRIVATE ${file})
    set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
