#!/usr/bin/env bash
# Sets up everything and runs every test: native (ctest), page (Chromium), end to end (Xvfb),
# then every benchmark once in its short mode.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# The shipped build, in the build type packagers use, and the end-to-end tests' build, which
# WebKitGTK's WebDriver can automate, in the developers' type: the native tests run in both.
# Warnings are errors here (not in anybody else's build).
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DPELMORA_BUILD_TESTS=ON -DPELMORA_WERROR=ON
bash scripts/build.sh build-e2e -DPELMORA_WEBDRIVER=ON -DPELMORA_BUILD_TESTS=ON -DPELMORA_WERROR=ON

status=0
(cd build && ctest --output-on-failure --parallel "$(nproc)") || status=1
# The fuzz target is built alike in both trees; once is enough.
(cd build-e2e && ctest --output-on-failure --parallel "$(nproc)" -E '^backend_fuzz') || status=1
node --test --test-concurrency=4 tests/page/ || status=1
PELMORA_E2E_BINARY="$PWD/build-e2e/shell/native/pelmora-publish" \
  node --test --test-concurrency=1 tests/e2e/ || status=1

# The shipped build installed as a packager installs it, then checked and started once.
prefix="$(mktemp -d)"
cmake --install build --prefix "$prefix" >/dev/null
PELMORA_INSTALL_PREFIX="$prefix" node --test tests/install/ || status=1
rm -rf "$prefix"
# Each benchmark once, briefly: it must still run; its figures are not judged.
bash scripts/bench-smoke.sh || status=1
exit $status
