#!/usr/bin/env bash
# Builds Tovi and runs it. Installs what is missing first (Debian 12).
#
# The app window arrives with the start-up work; until then this builds the data tool,
# writes a sample settings file with it and shows the file back as JSON.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"

tool=build/release/src/tools/tovi-data
sample=$(mktemp -d)/PersonalData.plimo
"$tool" write "$sample" <<'JSON'
{"class": "PersonalData",
 "value": {"Gestures": {"DoubleTap": true, "SlideTap": true, "LongTap": false},
           "Music": {"Play": true, "MusicIndex": 2, "CustomMusicLocation": ""}}}
JSON
echo "Wrote $sample; read back:"
"$tool" dump "$sample"
