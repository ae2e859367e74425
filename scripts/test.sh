#!/usr/bin/env bash
# Builds Tovi and runs every test: unit, interop with the Mono peer, and the fuzzer.
# Installs what is missing first (Debian 12), so it works on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci --parallel "$(nproc)"
ctest --preset ci --parallel "$(nproc)"
