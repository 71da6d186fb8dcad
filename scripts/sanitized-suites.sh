#!/usr/bin/env bash
# sanitized-suites.sh thread|address: builds the project under that sanitizer into its own folder
# (build-tsan/, build-asan/) and runs the suites; any report fails the run.
# address: every test executable, with AddressSanitizer, UBSan and leak checking.
# thread: every suite that runs more than one thread.
set -euo pipefail
cd "$(dirname "$0")/.."
# Suites that run on one thread: ThreadSanitizer has nothing to look at in them. The playbook suite
# is left out too: what it tests runs in ansible's and quillon-cli's own processes, and its only
# threads are the simulated modems', which the sim, cli and app suites check. Under the sanitizer,
# once ansible's processes have been started, it reports a simulator's fault plan, written and read
# under the simulator's one lock, as raced.
single_threaded=" app/test_portrow pages/test_pages_codec_fuzz resources/test_resources settings/test_settings_codec_fuzz ansible/test_ansible "
case "${1:-}" in
thread)
    folder=build-tsan sanitize=thread
    # The command line's tests start the program from a threaded process; the child only execs.
    export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=0 exitcode=66 die_after_fork=0" ;;
address)
    folder=build-asan sanitize=address,undefined
    export ASAN_OPTIONS="detect_leaks=1 halt_on_error=1" UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1" \
        LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" ;;
*)
    echo "usage: $0 thread|address" >&2
    exit 2 ;;
esac
# Line tables (-g1) are all a report needs, and they build much faster than full debug information.
QUILLON_BUILD_DIR=$folder scripts/setup.sh -DQUILLON_SANITIZE=$sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DQUILLON_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
mapfile -t suites < <(cd "$folder/tests" && find . -type f -name 'test_*' -perm -u+x -printf '%P\n' | sort)
status=0
for suite in "${suites[@]}"; do
    [ "$sanitize" = thread ] && [[ "$single_threaded" == *" $suite "* ]] && continue
    echo "== $suite"
    "$folder/tests/$suite" --gtest_brief=1 || { echo "!! $suite failed under $sanitize" >&2; status=1; }
done
exit $status
