#!/usr/bin/env bash
# Builds the Debian packages (the deb preset), checks them with lintian, installs them with
# apt into a throw-away Debian 12 root made by debootstrap, checks that every QML module the
# app and Qt's own file dialog import is there, starts the app under Xvfb with a data folder
# of its own until its window shows, then quits it, and has the server answer over HTTPS as
# its own user. Runs as root (debootstrap,
# chroot, mounts) with a Debian mirror in reach.
#
#   scripts/check-packages.sh [ROOT_DIR]
#
# ROOT_DIR is kept and reused by the next run (default: a new folder under /var/tmp, removed
# at the end). TOVI_DEBIAN_MIRROR names the mirror (default http://deb.debian.org/debian).
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in debootstrap lintian; do
    command -v "$tool" >/dev/null || { echo "check-packages: $tool is missing (apt-get install $tool)" >&2; exit 1; }
done
if [[ $(id -u) -ne 0 ]]; then
    echo "check-packages: run as root (debootstrap and chroot need it)" >&2
    exit 1
fi

cmake --preset deb
cmake --build --preset deb
cpack --preset deb
shopt -s nullglob
debs=(build/deb/tovi_*.deb build/deb/tovi-server_*.deb)
if [[ ${#debs[@]} -ne 2 ]]; then
    echo "check-packages: expected one tovi and one tovi-server package in build/deb" >&2
    exit 1
fi
lintian --fail-on error --no-tag-display-limit "${debs[@]}"

keep=${1:-}
root=${keep:-$(mktemp -d /var/tmp/tovi-root.XXXXXX)}
mounted=()
in_root_pids() {
    local proc
    for proc in /proc/[0-9]*; do
        if [[ $(readlink "$proc/root" 2>/dev/null) == "$(realpath "$root")" ]]; then
            echo "${proc#/proc/}"
        fi
    done
}
cleanup() {
    # Whatever still runs inside the root (an agent the app started) holds its mounts: asked
    # to stop, then made to after ten seconds.
    local signal=TERM pids
    for attempt in $(seq 40); do
        pids=$(in_root_pids)
        [[ -z $pids ]] && break
        [[ $attempt -eq 20 ]] && signal=KILL
        kill -"$signal" $pids 2>/dev/null || true
        sleep 0.5
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || true; done
    if [[ -z $keep ]]; then rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT
if [[ ! -x $root/usr/bin/apt-get ]]; then
    debootstrap --variant=minbase bookworm "$root" "${TOVI_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
fi
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount -t tmpfs tmpfs "$root/tmp" && mounted+=("$root/tmp")
cp /etc/resolv.conf "$root/etc/resolv.conf"
rm -rf "$root/debs"
mkdir -p "$root/debs"
cp "${debs[@]}" "$root/debs/"
cp scripts/check-installed-app.sh "$root/debs/"
scripts/make-test-certs.sh "$root/debs/certs"
names=()
for deb in "${debs[@]}"; do names+=("./$(basename "$deb")"); done

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
in_root apt-get update -q
# Only what the packages declare, and what it takes to show a window without a screen and to
# ask the server.
in_root sh -c "cd /debs && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall --no-install-recommends ${names[*]} xvfb xauth x11-utils curl"
in_root bash /debs/check-installed-app.sh
echo "check-packages: both packages install and the app starts"
