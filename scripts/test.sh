#!/usr/bin/env bash
# Builds and runs every test. `scripts/test.sh sanitize` runs the same suite under address and
# undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
# CI builds in a fresh tree and reads no debugger variables: batched sources and line tables take about
# a third of the CPU. Benchmarks are not run there, so not built.
ci_options=()
if [ -n "${CI:-}" ]; then
  ci_options=(-DTW_UNITY=ON -DTW_LINE_TABLES=ON -DTW_BENCH=OFF)
fi
cmake --preset "$preset" "${ci_options[@]}"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
