#!/usr/bin/env bash
# Sets everything up, builds and starts Quillon.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/src/quillon "$@"
