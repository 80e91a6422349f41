#!/usr/bin/env bash
# Checks the Windows plug-in DLL itself, with Debian's PE tools: the VST3
# entry points it exports, the DLLs it imports (Windows' own only) and its
# version resource, against the project's version (the build's, from CMake).
# Usage: check-windows-dll.sh <path to the DLL> <version, e.g. 1.1.0>
set -uo pipefail
dll="$1"
version="${2:?the second argument is the project version, as CMake has it}"
objdump=x86_64-w64-mingw32-objdump
passed=0
failed=0

check() {
    local what="$1" ok="$2"
    if [[ "$ok" == yes ]]; then
        passed=$((passed + 1))
        echo "ok      $what"
    else
        failed=$((failed + 1))
        echo "FAILED  $what"
    fi
}

is() { [[ "$1" == "$2" ]] && echo yes || echo no; }

[[ -f "$dll" ]] || { echo "no such DLL: $dll"; echo "0 passed, 1 failed"; exit 1; }
headers="$("$objdump" -p "$dll")"

# --- exports: the names listed in the export table's name pointer table
exports="$(awk '/\[Ordinal\/Name Pointer\] Table/ {t = 1; next} t && /^[ \t]*\[/ {print $NF; next} t {t = 0}' <<<"$headers")"
for entry in GetPluginFactory InitDll ExitDll; do
    check "exports $entry" "$(grep -qx "$entry" <<<"$exports" && echo yes || echo no)"
done

# --- imports: every DLL named must be one of Windows' own
system_dlls="kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll comdlg32.dll
  comctl32.dll winmm.dll wininet.dll version.dll imm32.dll shlwapi.dll rpcrt4.dll ws2_32.dll wsock32.dll
  dxgi.dll d2d1.dll dwrite.dll msvcrt.dll ucrtbase.dll bcrypt.dll crypt32.dll dwmapi.dll uxtheme.dll
  setupapi.dll winspool.drv usp10.dll msimg32.dll opengl32.dll"
system_dlls=" $(echo $system_dlls) "
imports="$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')"
foreign=""
for name in $imports; do
    [[ "$name" == api-ms-win-* ]] && continue
    [[ "$system_dlls" == *" $name "* ]] || foreign+=" $name"
done
import_list="$(echo $imports)"
check "imports only Windows DLLs ($import_list)${foreign:+; not from Windows:$foreign}" \
    "$([[ -n "$imports" && -z "$foreign" ]] && echo yes || echo no)"

# --- version resource (RT_VERSION, type 16): VS_VERSIONINFO as raw bytes
version_bytes="$(mktemp)"
trap 'rm -f "$version_bytes"' EXIT
wrestool --extract --raw --type=16 "$dll" >"$version_bytes" 2>/dev/null
check "has a version resource" "$([[ -s "$version_bytes" ]] && echo yes || echo no)"

# The string table's keys and values are UTF-16 strings, each ended by a zero
# word; read as text, each value is the first string after its key.
strings_of_resource="$(iconv -f UTF-16LE -t UTF-8 -c <"$version_bytes" | tr '\0' '\n' | tr -cd '[:print:]\n' | sed '/^$/d')"
value_of() {
    awk -v key="$1" 'found {print; exit} $0 ~ ("(^|[^A-Za-z])" key "$") {found = 1}' <<<"$strings_of_resource"
}
check_value() { local v; v="$(value_of "$1")"; check "$1 is \"$2\" (found \"$v\")" "$(is "$v" "$2")"; }
check_value CompanyName "Tarnwick"
check_value FileDescription "TWK Pelmora"
check_value FileVersion "$version"
check_value ProductName "TWK Pelmora"
check_value ProductVersion "$version"

# language and code page: the string table is keyed 040904E4, and the
# Translation entry holds the words 0x0409 and 0x04E4 (1252)
table_key="$(grep -oiE '[0-9a-f]{8}$' <<<"$strings_of_resource" | head -n 1)"
check "string table is US English, code page 1252 (found $table_key)" "$(is "${table_key^^}" 040904E4)"

hex="$(od -An -v -tx1 "$version_bytes" | tr -s ' \n' ' ')"
check "Translation is 0x0409, 1252" "$([[ "$hex" == *" 09 04 e4 04"* ]] && echo yes || echo no)"

# VS_FIXEDFILEINFO follows its signature 0xFEEF04BD: struct version, then the
# file version (MS, LS) and the product version (MS, LS), little-endian words.
fixed="${hex#* bd 04 ef fe }"
read -r -a b <<<"$fixed"
word() { echo $((16#${b[$1 + 1]}${b[$1]})); }
file_version="$(word 6).$(word 4).$(word 10).$(word 8)"
product_version="$(word 14).$(word 12).$(word 18).$(word 16)"
check "numeric file version $version.0 (found $file_version)" "$(is "$file_version" "$version.0")"
check "numeric product version $version.0 (found $product_version)" "$(is "$product_version" "$version.0")"

echo "$passed passed, $failed failed"
((failed == 0))
