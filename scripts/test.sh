#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; builds the Qt-free libraries for WebAssembly
# and runs their tests under node; then builds again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test again, and once more with ThreadSanitizer for the
# tests that run threads. Fails on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh --tests
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

run_suite() {
  local dir=$1
  shift
  ${configure_with:-} cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== plain build"
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== web build: the Qt-free libraries in WebAssembly, their tests under node"
# The module's designs are compared with the plain build's command-line tool; playwright-core,
# pinned in web/package-lock.json, drives Debian's Chromium (it downloads no browser).
(cd web && npm ci --no-audit --no-fund --loglevel=error)
configure_with=emcmake run_suite build/web -DCMAKE_BUILD_TYPE=Release \
  -DTIMER555_NATIVE_CLI="$PWD/build/test/src/timer555-cli"
echo "== sanitizer build"
# The batch test sends 100 000 requests through the tool; a tenth of them keeps the sanitized
# run short.
TIMER555_BATCH_TEST_LINES=10000 \
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DTIMER555_SANITIZE=ON

echo "== thread-checked build: the simulation, the Simulation window, the command-line simulate"
# Any race report fails the test it comes from; the suppressions name only Qt's own internals,
# which are not instrumented. Qt's own event dispatcher takes the place of GLib's, which is not
# instrumented either.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIMER555_TSAN=ON >/dev/null
cmake --build build/tsan -j "$jobs" --target sim_tests app_tests cli_tests locale_tests
QT_NO_GLIB=1 TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp history_size=7 second_deadlock_stack=1" \
  ctest --test-dir build/tsan --output-on-failure -j "$jobs"

echo "== fuzzing: each target for 20 s, after replaying earlier findings"
./scripts/fuzz.sh 20
