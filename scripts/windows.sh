#!/usr/bin/env bash
# The Windows programs, cross-built with mingw-w64 into build-windows/ (or
# $BUILD_WINDOWS), and their zip:
#   bash scripts/windows.sh          install what is missing, build, make the zip
#   bash scripts/windows.sh test     the same, then every Windows test under Wine
#   bash scripts/windows.sh wine PROGRAM [ARGS...]
#                                    a built program (vozaviv, zelbar) under
#                                    Wine, in a window of a virtual display
#                                    when there is no display
# The voices are rendered by the Linux build (build/, or $BUILD), as the
# voice builder runs on Linux.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-build}

packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done
# The Linux build's own packages (compiler, cmake, espeak-ng for the voices).
bash scripts/setup.sh
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

host=${BUILD:-build}
win=${BUILD_WINDOWS:-build-windows}
jobs=$(nproc 2>/dev/null || echo 2)

# The rendered voices of the Linux build, and its programs, which the Windows
# tests are held against.
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELBAR_WERROR=ON >/dev/null
fi
cmake --build "$host" -j "$jobs" --target voice_data zb_phoneme_voice vozaviv zelbar mbrola \
  -- --no-print-directory

tests=ON
if [ "$mode" = build ]; then
  tests=${ZELBAR_WINDOWS_TESTS:-OFF}
fi
cmake -S . -B "$win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DZELBAR_WERROR=ON -DZELBAR_TESTS="$tests" \
  -DZELBAR_HOST_DATA="$(cd "$host" && pwd)/data" >/dev/null
cmake --build "$win" -j "$jobs" -- --no-print-directory
cmake --build "$win" --target windows_zip -- --no-print-directory

# Wine in a prefix of the build's own, started once for every program run.
start_wine() {
  export WINEPREFIX="$root/$win/wine"
  export WINEDEBUG=-all
  # No Gecko or Mono installer dialogs in a fresh prefix, and no debugger
  # that waits for ever on a program that crashes (it ends with its code).
  export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=d"
  # waveOut plays into ALSA's null device unless a test names another
  # configuration. Wine hands the file's name to ALSA intact only when it is
  # ASCII, so a copy in a folder of plain name serves.
  alsa_dir=$(mktemp -d "${TMPDIR:-/tmp}/zelbar-alsa.XXXXXX")
  cp "$root/scripts/windows/alsa-null.conf" "$alsa_dir/"
  export ALSA_CONFIG_PATH="$alsa_dir/alsa-null.conf"
  if [ -z "${DISPLAY:-}" ]; then
    local n
    for n in $(seq 90 140); do
      [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # A new prefix is finished (its drives made) only once Wine has ended.
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait >/dev/null 2>&1 || true
  fi
  # The source and build trees as drives S: and W:, the names the tests are
  # built with (cmake/zelbar.cmake): ASCII whatever folder they are in.
  ln -sfn "$root" "$WINEPREFIX/dosdevices/s:"
  ln -sfn "$(cd "$win" && pwd)" "$WINEPREFIX/dosdevices/w:"
  wineserver --persistent=60 >/dev/null 2>&1 || true
  # One program first brings up Wine's own services and desktop, which many
  # starting at once would otherwise race for (one of them waiting a minute).
  wine cmd.exe /c exit >/dev/null 2>&1 || true
}
stop_wine() {
  wineserver --kill >/dev/null 2>&1 || true
  rm -rf "${alsa_dir:-}"
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
  fi
}

case "$mode" in
  build)
    echo "Built: $win/bin (vozaviv.exe, zelbar.exe, mbrola.dll) and $(ls "$win"/*.zip)"
    ;;
  test)
    start_wine
    trap stop_wine EXIT
    (cd "$win" && ctest --output-on-failure -j "$jobs" --timeout 900)
    ;;
  wine)
    shift
    program=$1
    shift
    start_wine
    trap stop_wine EXIT
    wine "$win/bin/$program.exe" "$@"
    ;;
  *)
    echo "usage: bash scripts/windows.sh [build|test|wine PROGRAM [ARGS...]]" >&2
    exit 2
    ;;
esac
