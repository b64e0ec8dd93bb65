#!/usr/bin/env bash
# Runs every benchmark once in its short mode (one round, small sizes), so that a benchmark that
# no longer builds, starts or prints its figures is noticed. Its figures mean nothing here: the
# real runs are in bench/README.md. Needs the build trees of scripts/test.sh (build/, build-e2e/).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build --target pelmora_bench_assets pelmora_backend_bench --parallel "$(nproc)"
build/shell/native/pelmora_bench_assets --short
build/shell/native/pelmora_backend_bench --short
node bench/startup.mjs --short
