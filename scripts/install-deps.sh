#!/usr/bin/env bash
# Installs everything Tovi needs to build, run, test and benchmark on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config git
  # Qt 6 (Quick, Controls, SVG, multimedia, networking, HTTP server for the test server)
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qtquick-shapes
  qml6-module-qtqml-models
  qml6-module-qtqml qml6-module-qtquick-particles qml6-module-qt-labs-platform
  qml6-module-qttest qt6-svg-dev qml6-module-qt5compat-graphicaleffects libgl-dev
  qt6-multimedia-dev qml6-module-qtmultimedia gstreamer1.0-plugins-good
  qt6-httpserver-dev qt6-l10n-tools
  # the quote server tovi-server (HTTPS, SQLite and PostgreSQL), its tests and benchmark
  libboost1.81-dev libssl-dev zlib1g-dev libqt6sql6-sqlite libqt6sql6-psql postgresql
  nginx-light wrk openssl
  # the stored-file format's reference peer
  mono-runtime mono-mcs
  # benchmarks, fuzzing
  libbenchmark-dev clang libclang-rt-14-dev
  # headless UI runs and screenshots
  xvfb xauth imagemagick dbus dbus-x11
  # the built-in music (scripts/make-music.sh)
  sox libsox-fmt-base python3
  # desktop notifications in tests: a real notification server
  dunst
  # font sources bundled into the app
  fonts-noto-core
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
