#!/usr/bin/env bash
# The Debian package on a fresh machine: builds build/ (scripts/build.sh),
# makes the package with cpack, lays a minimal Debian 12 into a folder with
# debootstrap, installs the package there with apt (which brings what it
# depends on), and runs the installed vozaviv inside it, headless, with the
# record device: it must speak with the engine as shipped; then a
# speech-dispatcher with the distribution's own settings must list the
# module zelbar and speak through it (spd-say -o zelbar -l pt-BR). Needs root (sudo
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

echo "== spd-say -o zelbar there, through the distribution's own speechd.conf"
"${sudo[@]}" tee "$root/tmp/spd-check.sh" >/dev/null <<'SCRIPT'
set -e
mkdir -p /tmp/sd/log
cp -r /etc/speech-dispatcher /tmp/sd/config
# No sound card here: ALSA's null device for the server, and the module
# records what it says (ZELBAR_AUDIO in the server's environment).
printf 'AudioOutputMethod "alsa"\nAudioALSADevice "null"\nDisableAutoSpawn\n' >> /tmp/sd/config/speechd.conf
ZELBAR_AUDIO=record:/tmp/spd.wav speech-dispatcher -d -C /tmp/sd/config -S /tmp/sd/sock \
  -P /tmp/sd/pid -L /tmp/sd/log -t 30 >/tmp/sd/out 2>&1
for i in $(seq 1 100); do [ -S /tmp/sd/sock ] && break; sleep 0.1; done
export SPEECHD_ADDRESS=unix_socket:/tmp/sd/sock
timeout 20 spd-say -O | grep -qx zelbar
timeout 30 spd-say -w -o zelbar -l pt-BR "Olá, mundo"
sleep 1
kill "$(cat /tmp/sd/pid)" 2>/dev/null || true
SCRIPT
in_root sh /tmp/spd-check.sh || { echo "check-deb: FAILED: speech-dispatcher did not speak through sd_zelbar" >&2; exit 1; }
said=$(grep -c . "$root/tmp/spd.wav.log" || true)
if [ "$said" -eq 0 ]; then
  echo "check-deb: FAILED: spd-say -o zelbar said nothing" >&2
  exit 1
fi
echo "check-deb: passed ($blocks blocks of the engine's speech; spd-say -o zelbar: $said blocks)"
