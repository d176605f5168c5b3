#!/usr/bin/env bash
# The Debian package on a fresh machine: builds build/ (scripts/build.sh),
# makes the package with cpack, lays a minimal Debian 12 into a folder with
# debootstrap, installs the package there with apt (which brings what it
# depends on), and runs the installed vozaviv inside it, headless, with the
# record device: it must speak with the engine as shipped. Needs root (sudo
# when not root) and Debian's package archive. The folder is ZELBAR_CHECK_DIR
# (default: a new one under /var/tmp, removed at the end).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build=${BUILD:-build}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
if ! command -v debootstrap >/dev/null; then
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi

echo "== Making the package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/vozaviv_*.deb | head -1)

work=${ZELBAR_CHECK_DIR:-$(mktemp -d /var/tmp/zelbar-deb-check.XXXXXX)}
root="$work/root"
cleanup() {
  "${sudo[@]}" umount "$root/proc" 2>/dev/null || true
  [ -n "${ZELBAR_CHECK_DIR:-}" ] || "${sudo[@]}" rm -rf "$work"
}
trap cleanup EXIT

mirror=${ZELBAR_DEBIAN_MIRROR:-http://deb.debian.org/debian}
echo "== A minimal Debian 12 in $root"
"${sudo[@]}" debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log" >&2; exit 1; }
"${sudo[@]}" mount -t proc proc "$root/proc"

in_root() {
  "${sudo[@]}" chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive "$@"
}

echo "== apt install ./$(basename "$deb")"
"${sudo[@]}" cp "$deb" "$root/tmp/"
in_root apt-get update -q >"$work/apt.log" 2>&1
in_root apt-get install -y -q "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
  { tail -20 "$work/apt.log" >&2; exit 1; }

echo "== Running vozaviv there"
in_root mkdir -p /root/.config/zelbar
in_root env ZELBAR_VIDEO=headless ZELBAR_AUDIO=record:/tmp/heard.wav vozaviv 1 </dev/null
blocks=$(grep -c '^16000 16 1 ' "$root/tmp/heard.wav.log" || true)
if [ "$blocks" -eq 0 ]; then
  echo "check-deb: FAILED: the installed vozaviv did not speak with the engine" >&2
  exit 1
fi
echo "check-deb: passed ($blocks blocks of the engine's speech)"
