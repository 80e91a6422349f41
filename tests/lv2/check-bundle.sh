#!/usr/bin/env bash
# The LV2 bundle as LV2 hosts and Debian's LV2 tools read it: its Turtle files pass
# lv2_validate (sord_validate against the LV2 specifications), lilv finds the plug-in
# by its URI with its stereo output, its transport input, its state, its X11 UI and
# a control port for each of its 24 parameters (the Turtle against the processor's
# parameters, port by port: tests/lv2/Lv2TurtleTests.cpp).
# Usage: check-bundle.sh <bundle folder> <plug-in URI>
set -euo pipefail
bundle="$1"
uri="$2"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# lv2_validate splits its arguments at spaces, and the bundle's name has one.
cp -R "$bundle" "$work/pelmora.lv2"

validation="$(lv2_validate "$work"/pelmora.lv2/*.ttl 2>&1)" || { echo "$validation"; exit 1; }
if ! grep -q "^Found 0 errors" <<<"$validation" || grep -q "^error\|^warning" <<<"$validation"; then
    echo "$validation" | grep -v "^Skipping\|^Loading\|^Validating"
    echo "lv2_validate: the bundle's Turtle files do not validate"
    exit 1
fi
echo "lv2_validate: $(grep '^Found' <<<"$validation")"

info="$(LV2_PATH="$work" lv2info "$uri")"
expect() {
    grep -qE "$1" <<<"$info" || { echo "$info"; echo "lv2info does not show: $1"; exit 1; }
}
expect "^$uri\$"
expect "Name: +TWK Pelmora"
expect "Author: +Tarnwick"
expect "Symbol: +audio_out_1"
expect "Symbol: +audio_out_2"
expect "Symbol: +in\$"
expect "Symbol: +enabled\$"
expect "Extension Data: +http://lv2plug.in/ns/ext/state#interface"
expect "Class: +http://lv2plug.in/ns/extensions/ui#X11UI"
echo "lv2info: $uri with $(grep -c '^	Port ' <<<"$info") ports"

parameters="$(grep -cE '^		Symbol: +pm_' <<<"$info" || true)"
if [[ "$parameters" != 24 ]]; then
    echo "the plug-in has $parameters parameters' control ports, not 24"
    exit 1
fi
echo "parameters: $parameters control ports"
