#!/usr/bin/env bash
# Wraps the stand-in fonts as WOFF 1.0 into the shared asset folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
assets="$here/../../dist/assets"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

convert_font() {  # source.ttf target.woff
  cp "/usr/share/fonts/truetype/dejavu/$1" "$work/font.ttf"
  sfnt2woff "$work/font.ttf"
  mv "$work/font.woff" "$assets/$2"
}
convert_font DejaVuSans.ttf benzin-400.woff
convert_font DejaVuSans-Bold.ttf benzin-800.woff
