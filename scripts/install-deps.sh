#!/usr/bin/env bash
# Installs everything Tovi needs to build, run, test and benchmark on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # toolchain (pkg-config for the find modules of Qt's CMake packages)
  g++ cmake ninja-build pkg-config git
  # Qt 6: Quick, Controls, Shapes, SVG, the file dialog, and every QML module that the app
  # and Qt's own file dialog (drawn where the desktop offers no native one) import
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-window qml6-module-qtqml-workerscript qml6-module-qtquick-shapes
  qml6-module-qtqml-models qml6-module-qtqml qml6-module-qt-labs-platform
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  qml6-module-qtquick-layouts
  qt6-svg-dev libgl-dev
  # multimedia, with the GStreamer plugins that decode the music
  qt6-multimedia-dev qml6-module-qtmultimedia gstreamer1.0-plugins-good
  # the sound server's sink, and a private PulseAudio for the test that restarts it
  gstreamer1.0-pulseaudio pulseaudio pulseaudio-utils
  # the quote server tovi-server (HTTPS, SQLite and PostgreSQL), its tests and benchmark
  libboost1.81-dev libssl-dev zlib1g-dev libqt6sql6-sqlite libqt6sql6-psql postgresql
  nginx-light wrk openssl
  # the stored-file format's reference peer
  mono-runtime mono-mcs
  # fuzzing
  clang libclang-rt-14-dev
  # style checks (scripts/check-style.sh)
  clang-format
  # headless UI runs and screenshots
  xvfb xauth
  # the built-in music (scripts/make-music.sh)
  sox libsox-fmt-base python3
  # desktop notifications in tests: a private session bus (dbus-run-session, dbus-monitor)
  # and a real notification server
  dbus dunst
  # font sources bundled into the app
  fonts-noto-core
  # desktop integration: validators of the entry and metainfo, man pages from --help
  desktop-file-utils appstream help2man
  # read-aloud
  qt6-speech-dev qt6-speech-speechd-plugin speech-dispatcher espeak-ng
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
