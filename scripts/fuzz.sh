#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/ with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer:
#
#   scripts/fuzz.sh TARGET SECONDS   # one target, e.g. profile_fuzz 600
#   scripts/fuzz.sh all SECONDS      # every target, ZELBAR_FUZZ_JOBS at a time (8)
#   scripts/fuzz.sh list             # the targets
#
# Builds with clang into build-fuzz/ (BUILD_FUZZ). Corpora, crash inputs and
# logs are kept outside the repository, in ZELBAR_FUZZ_DIR (default
# ~/.cache/zelbar-fuzz): TARGET/ is the corpus, artifacts/TARGET/ what a
# run found, logs/TARGET.log the run's output. Corpora are seeded from the
# normal build's data (build/data, made by scripts/build.sh), voices/ and
# the tests' fixtures in fuzz/seeds/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${BUILD_FUZZ:-build-fuzz}
out=${ZELBAR_FUZZ_DIR:-$HOME/.cache/zelbar-fuzz}
jobs=${ZELBAR_FUZZ_JOBS:-8}
data=${ZELBAR_FUZZ_DATA:-$root/build/data}

targets() {
  sed -n 's/^zelbar_fuzz(\([a-z_]*\) .*/\1/p' fuzz/CMakeLists.txt
}

if [ "${1:-}" = list ]; then
  targets
  exit 0
fi
if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS  (or: scripts/fuzz.sh list)" >&2
  exit 2
fi
which=$1
seconds=$2

# build.sh installs what is missing itself.
if [ ! -d "$data/qelmar" ]; then
  echo "== The shipped data is missing in $data: building it (scripts/build.sh)"
  bash scripts/build.sh
else
  bash scripts/setup.sh
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELBAR_FUZZ=ON \
  -DZELBAR_BENCH=OFF -DZELBAR_WERROR=ON >/dev/null
if [ "$which" = all ]; then
  cmake --build "$build" -j "$(nproc)" --target fuzz_targets -- --no-print-directory
else
  cmake --build "$build" -j "$(nproc)" --target "$which" -- --no-print-directory
fi

# The seed files of a target, one per line.
seeds() {
  local d=$data/qelmar
  case $1 in
    profile_fuzz | setting_fuzz | console_settings_fuzz) echo "$data/windows/ZELBAR.INI"; echo voices/windows/ZELBAR.INI ;;
    registry_fuzz) ls fuzz/seeds/registry/* ;;
    wav_header_fuzz | wav_file_fuzz) ls "$d"/som/letras/*.wav | head -40 ;;
    word_list_fuzz) ls "$d"/som/letras/_*[a-z]*.wav 2>/dev/null | head -20; ls fuzz/seeds/text/* ;;
    diphone_rules_fuzz) echo "$d/som/difones/regras.rgr"; echo voices/diphone/regras.rgr ;;
    diphone_exceptions_fuzz) echo "$d/som/difones/portug.exc"; echo voices/diphone/portug.exc ;;
    translate_fuzz | normalise_fuzz | tts_chain_fuzz) ls fuzz/seeds/text/* ;;
    tts_rules_fuzz) ls fuzz/seeds/tts_rules/*; echo voices/diphone/regras.rgr ;;
    tts_exceptions_fuzz) ls fuzz/seeds/tts_exceptions/*; echo voices/diphone/portug.exc ;;
    abbreviations_fuzz) ls fuzz/seeds/abbreviations/* ;;
    prosody_fuzz) ls fuzz/seeds/prosody/* ;;
    diphone_list_fuzz) echo "$d/zuvratts/portug.dfn" ;;
    pho_lines_fuzz) ls fuzz/seeds/pho_lines/* ;;
    console_keys_fuzz) ls fuzz/seeds/keys/* ;;
    rename_fuzz) ls fuzz/seeds/rename/* ;;
    unit_inventory_fuzz) echo "$d/som/difones/DIFONES2.IND"; echo "$d/som/difones/DIFRAPID.IND" ;;
    speak_units_fuzz) ls fuzz/seeds/units/* ;;
    speechd_protocol_fuzz) ls speechd_module/testing/seeds/* ;;
  esac
  for f in "$root"/voices/*/"${1%_fuzz}".* ; do [ -f "$f" ] && echo "$f"; done
  return 0
}

run_one() {
  local t=$1
  local corpus=$out/$t artifacts=$out/artifacts/$t/
  mkdir -p "$corpus" "$artifacts" "$out/logs"
  local f
  while read -r f; do
    [ -f "$f" ] && cp -n "$f" "$corpus/seed-$(basename "$f")"
  done < <(seeds "$t")
  if [ "$t" = database_fuzz ] && [ ! -f "$corpus/seed-voice.db" ]; then
    ZELBAR_FUZZ_WRITE_SEED="$corpus/seed-voice.db" "$build/fuzz/$t"
  fi
  # Unit strings longer than the seeds reach the sound's buffer boundaries;
  # libFuzzer would otherwise keep close to the longest seed.
  local extra=()
  [ "$t" = speak_units_fuzz ] && extra=(-max_len=8192 -len_control=0)
  echo "== $t for ${seconds}s (log: $out/logs/$t.log)"
  # A run stops at its first finding; its input lands in artifacts/.
  local rc=0
  ZELBAR_FUZZ_DATA=$data ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$t" "$corpus" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "${extra[@]}" >"$out/logs/$t.log" 2>&1 || rc=$?
  local execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$t.log" | tail -1)
  echo "== $t: exit $rc, ${execs:-?} executions"
  return $rc
}

if [ "$which" != all ]; then
  run_one "$which"
  exit $?
fi

failed=0
pids=()
for t in $(targets); do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || failed=1; done
  run_one "$t" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
