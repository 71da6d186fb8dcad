#!/usr/bin/env bash
# The threaded suites under ThreadSanitizer, in build-tsan/.
exec "$(dirname "$0")/sanitized-suites.sh" thread
