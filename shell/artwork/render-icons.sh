#!/usr/bin/env bash
# Renders the product icon: the two page icons, the window icon group (icon.ico with six PNG
# images), icon.png and the per-size PNGs installed into the hicolor theme.
# Needs rsvg-convert (librsvg2-bin) and the DejaVu fonts; the outputs are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dist="$here/../dist/assets/appicons"
icons="$here/../native/icons"
mkdir -p "$dist" "$icons/hicolor"

render() {  # svg size out.png
  rsvg-convert --width "$2" --height "$2" --keep-aspect-ratio "$here/icon/$1" -o "$3"
}

render product-icon.svg 180 "$dist/pelmora-publish-180.png"
render product-icon.svg 512 "$dist/pelmora-publish-512.png"
render product-icon.svg 512 "$icons/icon.png"

sizes=(16 24 32 48 64 256)
for size in "${sizes[@]}"; do
  if [ "$size" -le 32 ]; then source=product-icon-small.svg; else source=product-icon.svg; fi
  render "$source" "$size" "$icons/hicolor/$size.png"
done
cp "$icons/icon.png" "$icons/hicolor/512.png"

# The icon group: a 6-byte header, one 16-byte entry per image, then the PNG images as they
# are. Numbers are little-endian; a width or height of 256 is written as 0.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
{
  le16 0; le16 1; le16 ${#sizes[@]}
  offset=$((6 + 16 * ${#sizes[@]}))
  for size in "${sizes[@]}"; do
    length=$(stat -c %s "$icons/hicolor/$size.png")
    dim=$((size == 256 ? 0 : size))
    printf "\\x$(printf %02x $dim)\\x$(printf %02x $dim)\\x00\\x00"  # width, height, colours, reserved
    le16 1; le16 32                                                   # planes, bits per pixel
    le32 "$length"; le32 "$offset"
    offset=$((offset + length))
  done
  for size in "${sizes[@]}"; do cat "$icons/hicolor/$size.png"; done
} > "$icons/icon.ico"
