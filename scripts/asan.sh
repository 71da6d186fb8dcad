#!/usr/bin/env bash
# Every suite under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
exec "$(dirname "$0")/sanitized-suites.sh" address
