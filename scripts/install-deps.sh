#!/usr/bin/env bash
# Installs everything that building, running and testing need on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake pkg-config ca-certificates
  libgtk-3-dev libwebkit2gtk-4.1-dev libegl-dev libxext-dev
  libcurl4-openssl-dev libssl-dev zlib1g-dev libidn2-dev libbrotli-dev nlohmann-json3-dev
  libgtest-dev
  gstreamer1.0-plugins-good gstreamer1.0-libav
  nodejs npm chromium
  xvfb xauth openbox webkit2gtk-driver imagemagick xdotool desktop-file-utils appstream
  openssl curl clang clang-16 libclang-rt-16-dev
  fonts-noto-color-emoji
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The machine's own Node.js may come from outside Debian; keep it when it is there.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs}")
  missing=("${missing[@]/npm}")
fi
pkgs=()
for p in "${missing[@]}"; do [ -n "$p" ] && pkgs+=("$p"); done
if [ "${#pkgs[@]}" -gt 0 ]; then
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${pkgs[@]}"
fi

if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
  npm ci --no-audit --no-fund
fi
