#!/usr/bin/env bash
# Installs what the project needs, from Debian packages and npm only. Usage:
#   setup.sh          what building and running needs (scripts/packages/main.txt)
#   setup.sh test     that, and what only the tests need (scripts/packages/test.txt)
#   setup.sh release  that, and what only the release command needs (release.txt)
# Several lists may be named at once. Idempotent and quick when everything is
# already there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

lists=(main)
for list in "$@"; do
    [[ -f "$root/scripts/packages/$list.txt" ]] || { echo "setup.sh: no package list named $list" >&2; exit 2; }
    lists+=("$list")
done

missing=()
for list in "${lists[@]}"; do
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            # node and npm may come with the machine instead of from Debian
            if [[ "$pkg" == nodejs || "$pkg" == npm ]] && command -v "${pkg/nodejs/node}" >/dev/null 2>&1; then
                continue
            fi
            missing+=("$pkg")
        fi
    done < "$root/scripts/packages/$list.txt"
done

if ((${#missing[@]})); then
    echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm packages (the fonts), pinned by the lock file
if [[ -f "$root/package-lock.json" ]]; then
    marker="$root/node_modules/.package-lock.json"
    if [[ ! -f "$marker" || "$root/package-lock.json" -nt "$marker" ]]; then
        (cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
    fi
fi
