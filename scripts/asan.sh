#!/usr/bin/env bash
# Builds the threaded suites under AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
QUILLON_BUILD_DIR=build-asan scripts/setup.sh -DQUILLON_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0 halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"
status=0
for suite in serial/test_serial control/test_control terminal/test_terminal pages/test_pages settings/test_settings app/test_app app/test_app_modes sim/test_sim; do
    echo "== $suite"
    "build-asan/tests/$suite" --gtest_brief=1 || status=1
done
exit $status
