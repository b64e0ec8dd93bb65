#!/usr/bin/env bash
# Sets up, builds and starts Pelmora Publish.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DPELMORA_BUILD_TESTS=OFF
exec build/shell/native/pelmora-publish
