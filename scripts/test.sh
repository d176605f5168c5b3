#!/usr/bin/env bash
# The README's second command: set up, build and run every test; then the
# same suite again built with AddressSanitizer and UndefinedBehaviorSanitizer
# (in build-asan/), so memory errors are caught on every change; then the
# Windows build's tests under Wine (scripts/windows.sh test, in
# build-windows/). ZELBAR_SANITIZERS=0 skips the second run, ZELBAR_WINDOWS=0
# the third.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build=${BUILD:-build}
jobs=$(nproc 2>/dev/null || echo 2)
(cd "$build" && ctest --output-on-failure -j "$jobs")

if [ "${ZELBAR_SANITIZERS:-1}" != "0" ]; then
  asan=${BUILD_ASAN:-build-asan}
  echo "== The suite with AddressSanitizer and UndefinedBehaviorSanitizer ($asan)"
  # -O1 keeps the instrumented build quick to compile and still fast to run.
  cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_C_FLAGS=-O1 \
    -DZELBAR_SANITIZE=ON -DZELBAR_BENCH=OFF -DZELBAR_WERROR=ON >/dev/null
  cmake --build "$asan" -j "$jobs" -- --no-print-directory
  # Leaks are not checked: buffers the program keeps until it ends are by
  # design. strstr is not intercepted: its checks make libspeechd's parsing of
  # the long list of system voices quadratic (minutes instead of a second).
  (cd "$asan" && ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:intercept_strstr=0 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$jobs")
fi

if [ "${ZELBAR_WINDOWS:-1}" != "0" ]; then
  echo "== The Windows build's suite under Wine (build-windows)"
  bash scripts/windows.sh test
fi
