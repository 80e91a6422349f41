#!/usr/bin/env bash
# Builds the static libjpeg and libpng that JUCE's image loaders need on Windows,
# and the expat that reads saved states, from Debian's own source packages, with
# the MinGW-w64 cross-compiler.
# Usage: windows-deps.sh <deps folder>
# Prints the three install prefixes (each with include/ and lib/), one a line:
# <deps>/libjpeg, <deps>/libpng and <deps>/expat, links to the builds in use. A build is
# named after its source package's version and the revision of its recipe
# below; a complete one is used as it is, without any download. The printed
# paths stay the same when a version changes, so the build only recompiles
# what includes the changed headers.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$(mkdir -p "$1" && cd "$1" && pwd)"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32
jobs="${PELMORA_JOBS:-2}"

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

# Debian's source index, next to the binary one.
ensure_deb_src() {
    local list=/etc/apt/sources.list.d/pelmora-deb-src.sources
    [[ -f "$list" || -f "${list%.sources}.list" ]] && return 0
    local tmp
    tmp="$(mktemp)"
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$tmp"
    else
        grep -E '^deb\s' /etc/apt/sources.list | sed -e 's/^deb\s/deb-src /' >"$tmp"
        list="${list%.sources}.list"
    fi
    "${sudo_cmd[@]}" install -m 644 "$tmp" "$list"
    rm -f "$tmp"
    "${sudo_cmd[@]}" apt-get update -qq
}

# The versions of a source package that apt knows of, newest first.
source_versions() {
    apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' |
        sort -u | {
            mapfile -t versions
            # insertion sort with Debian's version ordering
            local sorted=() v i
            for v in "${versions[@]}"; do
                for ((i = 0; i < ${#sorted[@]}; ++i)); do
                    dpkg --compare-versions "$v" gt "${sorted[i]}" && break
                done
                sorted=("${sorted[@]:0:i}" "$v" "${sorted[@]:i}")
            done
            printf '%s\n' "${sorted[@]}"
        }
}

# Fetches and unpacks one version of a source package into a fresh work folder
# and prints the source folder. Fails with 2 when the archive answers that it
# does not have that version, with 1 on any other failure.
fetch_source() {
    local package="$1" version="$2" work="$3" log
    rm -rf "$work"
    mkdir -p "$work"
    if ! log="$(cd "$work" && apt-get source -qq "$package=$version" 2>&1)"; then
        rm -rf "$work"
        grep -q ' 404 ' <<<"$log" && return 2
        echo "$log" >&2
        return 1
    fi
    find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1
}

cross_cmake() {
    local src="$1" build="$2" prefix="$3"
    shift 3
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
}

build_jpeg() {
    local src="$1" work="$2" prefix="$3"
    cross_cmake "$src" "$work/build" "$prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    cmake --build "$work/build" --parallel "$jobs" --target jpeg-static >&2
    install -d "$prefix/lib" "$prefix/include"
    install -m 644 "$work/build/libjpeg.a" "$prefix/lib/"
    # the headers Debian's libjpeg-dev installs (JUCE defines JPEG_INTERNALS, so jpegint.h too)
    install -m 644 "$work/build/jconfig.h" "$src/jerror.h" "$src/jmorecfg.h" "$src/jpeglib.h" "$src/jpegint.h" \
        "$prefix/include/"

    # windows.h (through rpcndr.h) already defines ::boolean, and jconfig.h then
    # skips its own typedef. JUCE includes jpeglib.h inside a namespace and names
    # that namespace's boolean, so for C++ the global one is brought in there.
    local jconfig="$prefix/include/jconfig.h"
    grep -q '^#ifndef __RPCNDR_H__' "$jconfig" || { echo "jconfig.h has no rpcndr.h guard to adjust" >&2; return 1; }
    sed -i -e 's/^#ifndef __RPCNDR_H__/#if defined(__cplusplus) \&\& defined(__RPCNDR_H__)\ntypedef ::boolean boolean;\n#endif\n&/' "$jconfig"
}

build_png() {
    local src="$1" work="$2" prefix="$3"
    cross_cmake "$src" "$work/build" "$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DZLIB_INCLUDE_DIR="/usr/$triple/include" -DZLIB_LIBRARY="/usr/$triple/lib/libz.a"
    cmake --build "$work/build" --parallel "$jobs" --target png_static >&2
    install -d "$prefix/lib" "$prefix/include"
    install -m 644 "$work/build/libpng16.a" "$prefix/lib/"
    install -m 644 "$src/png.h" "$src/pngconf.h" "$work/build/pnglibconf.h" "$prefix/include/"
}

build_expat() {
    local src="$1" work="$2" prefix="$3"
    # the library's own folder in the upstream tree, or the tree itself
    [[ -f "$src/expat/CMakeLists.txt" ]] && src="$src/expat"
    cross_cmake "$src" "$work/build" "$prefix" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
        -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
    # Debian builds expat with its configure script, which defines XML_DTD as 1, and
    # its security fixes test "XML_DTD == 1"; CMake's header defines it empty.
    sed -i -e 's/^#define XML_DTD$/#define XML_DTD 1/' "$work/build/expat_config.h"
    grep -q '^#define XML_DTD 1$' "$work/build/expat_config.h" || { echo "expat_config.h has no XML_DTD to adjust" >&2; return 1; }
    cmake --build "$work/build" --parallel "$jobs" >&2
    install -d "$prefix/lib" "$prefix/include"
    install -m 644 "$work/build/libexpat.a" "$prefix/lib/"
    install -m 644 "$src/lib/expat.h" "$src/lib/expat_external.h" "$prefix/include/"
}

# Newest version first; a version the archive does not serve is passed over,
# and remembered so that later runs do not ask for it again.
provide() {
    local package="$1" builder="$2" recipe="$3" version prefix src work="$deps/work-$1"
    local unavailable="$deps/unavailable"
    mkdir -p "$unavailable"
    for version in $(source_versions "$package"); do
        prefix="$deps/$package-${version//:/_}-mingw-r$recipe"
        if [[ -f "$prefix/.complete" ]]; then
            echo "$prefix"
            return 0
        fi
        [[ -f "$unavailable/$package-${version//:/_}" ]] && continue
        local fetched=0
        src="$(fetch_source "$package" "$version" "$work")" || fetched=$?
        if ((fetched == 0)) && [[ -n "$src" ]]; then
            echo "Cross-building $package $version into $prefix" >&2
            rm -rf "$prefix"
            "$builder" "$src" "$work" "$prefix"
            rm -rf "$work"
            touch "$prefix/.complete"
            # earlier builds of this package are no longer used
            find "$deps" -mindepth 1 -maxdepth 1 -type d -name "$package-*-mingw-r*" ! -path "$prefix" \
                -exec rm -rf {} +
            echo "$prefix"
            return 0
        fi
        echo "$package $version could not be fetched; trying an older version" >&2
        ((fetched == 2)) && touch "$unavailable/$package-${version//:/_}"
    done
    rm -rf "$work"
    echo "no Debian source of $package could be fetched" >&2
    return 1
}

ensure_deb_src
if [[ -z "$(source_versions libjpeg-turbo)" || -z "$(source_versions libpng1.6)" || -z "$(source_versions expat)" ]]; then
    "${sudo_cmd[@]}" apt-get update -qq
fi
# Points <deps>/<name> at the build that provide printed, and prints the link.
use_as() {
    local name="$1" prefix
    prefix="$(cat)"
    [[ -n "$prefix" ]] || return 1
    ln -sfn "$(basename "$prefix")" "$deps/$name"
    echo "$deps/$name"
}

# package, recipe, recipe revision (raise it when the recipe changes)
provide libjpeg-turbo build_jpeg 2 | use_as libjpeg
provide libpng1.6 build_png 1 | use_as libpng
provide expat build_expat 1 | use_as expat
