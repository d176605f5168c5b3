#!/usr/bin/env bash
# A new user's road, from a clean clone: clones this repository's committed
# state into a long folder with blanks, accents, capitals, dots, a plus and
# parentheses, builds it with CMAKE_BUILD_TYPE=Release (warnings as errors),
# installs it into a prefix of the same kind, and runs the installed vozaviv
# from another folder with a configuration folder that holds nothing yet.
# It must speak with the engine as shipped. Work folder: ZELBAR_CHECK_DIR
# (default: a new temporary folder, removed at the end).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh

if [ -n "${ZELBAR_CHECK_DIR:-}" ]; then
  work=$ZELBAR_CHECK_DIR
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

clone="$work/Área de Trabalho/Meus Projetos (Versão 1.0 + testes)/Sintetizadores de Fala.Português"
clone="$clone/Cópia de Trabalho da Ana Luísa/um nome de pasta bem comprido para passar dos duzentos e cinquenta/vozaviv"
echo "== Cloning into a folder of ${#clone} characters"
rm -rf "$clone"
mkdir -p "$(dirname "$clone")"
git clone -q "$root" "$clone"

build="$clone/build (Release)"
echo "== Building with CMAKE_BUILD_TYPE=Release"
cmake -S "$clone" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELBAR_WERROR=ON \
  -DZELBAR_TESTS=OFF -DZELBAR_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" -- --no-print-directory >/dev/null

prefix="$work/Programas Instalados/vozaviv é"
echo "== Installing into $prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

home="$work/Casa da Usuária"
mkdir -p "$home/.config/zelbar" "$work/outra pasta"
record="$work/ouvido.wav"
echo "== Running the installed vozaviv"
(cd "$work/outra pasta" &&
  env -u ZELBAR_DATA -u ZELBAR_WINDIR -u ZELBAR_LIBPATH -u LD_LIBRARY_PATH \
    HOME="$home" XDG_CONFIG_HOME="$home/.config" ZELBAR_VIDEO=headless \
    ZELBAR_AUDIO="record:$record" "$prefix/bin/vozaviv" 1)
blocks=$(grep -c '^16000 16 1 ' "$record.log" || true)
if [ "$blocks" -eq 0 ]; then
  echo "check-install: FAILED: the installed vozaviv did not speak with the engine" >&2
  exit 1
fi
echo "check-install: passed ($blocks blocks of the engine's speech)"
