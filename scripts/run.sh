#!/usr/bin/env bash
# Builds Tovi in Release and runs it. Installs what is missing first (Debian 12).
# Arguments go to the app, e.g. `scripts/run.sh --data-dir /tmp/tovi-try`.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
exec build/release/src/app/tovi "$@"
