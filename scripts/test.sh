#!/usr/bin/env bash
# Builds Tovi, checks its style (clang-format, qmllint) and runs every test: unit, UI, interop
# with the Mono peer, the server on SQLite and PostgreSQL, D-Bus, and the fuzzer.
# Installs what is missing first (Debian 12), so it works on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci --parallel "$(nproc)"
TOVI_BUILD_DIR=build/ci ./scripts/check-style.sh
ctest --preset ci --parallel "$(nproc)"
