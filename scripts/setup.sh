#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only those that are missing, so it is quick on a machine that has them.
set -euo pipefail

packages=(
  build-essential cmake make pkg-config git ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core
  xvfb xauth xclip wl-clipboard xdotool x11-utils xfonts-base tmux zlib1g-dev
  espeak-ng libespeak-ng-dev
  speech-dispatcher libspeechd-dev speech-dispatcher-espeak-ng
  sox hunspell-pt-br
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
