#!/usr/bin/env bash
# The threaded suites under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
exec "$(dirname "$0")/sanitized-suites.sh" address
