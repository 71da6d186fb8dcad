#!/usr/bin/env bash
# Builds the threaded suites under ThreadSanitizer into build-tsan/ and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
QUILLON_BUILD_DIR=build-tsan scripts/setup.sh -DQUILLON_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=0 exitcode=66"
status=0
for suite in serial/test_serial control/test_control terminal/test_terminal pages/test_pages settings/test_settings app/test_app app/test_app_modes sim/test_sim; do
    echo "== $suite"
    "build-tsan/tests/$suite" --gtest_brief=1 || status=1
done
exit $status
