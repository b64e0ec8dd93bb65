#!/usr/bin/env bash
# Renders the maker's logos from the SVG sources beside this script into the shared asset folder.
# The sources are the light-on-dark artwork (white and lavender); the variants for light
# backgrounds swap white for dark grey and the pale lavender for a deeper one.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../dist/assets"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

render() { # source width height target
  rsvg-convert --width "$2" --height "$3" --format png --output "$out/$4" "$1"
}

for mark in word:400:81 mark:291:64; do
  IFS=: read -r name w h <<<"$mark"
  render "$here/$name.svg" "$w" "$h" "logo-$name-white.png"
  sed -e 's/#FFFFFF/#2B2B30/g' -e 's/#D4B5FE/#9A6BEF/g' "$here/$name.svg" >"$tmp/$name-dark.svg"
  render "$tmp/$name-dark.svg" "$w" "$h" "logo-$name-dark.png"
done
