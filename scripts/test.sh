#!/usr/bin/env bash
# Sets up everything and runs every test: native (ctest), page (Chromium), end to end (Xvfb),
# then every benchmark once in its short mode.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

bash scripts/build.sh build
# The end-to-end tests drive a build that WebKitGTK's WebDriver can automate.
bash scripts/build.sh build-e2e -DPELMORA_WEBDRIVER=ON -DPELMORA_BUILD_TESTS=OFF

status=0
(cd build && ctest --output-on-failure --parallel "$(nproc)") || status=1
node --test --test-concurrency=4 tests/page/ || status=1
PELMORA_E2E_BINARY="$PWD/build-e2e/shell/native/pelmora-publish" \
  node --test --test-concurrency=1 tests/e2e/ || status=1
# Each benchmark once, briefly: it must still run; its figures are not judged.
bash scripts/bench-smoke.sh || status=1
exit $status
