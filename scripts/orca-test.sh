#!/usr/bin/env bash
# The bench heard through Orca: tests/ui/orca-test.py in a D-Bus session of
# its own, bounded in time. Orca allows one instance per user, so this runs
# alone, never beside another Orca. Usage: scripts/orca-test.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
timeout 240 dbus-run-session -- /usr/bin/python3 tests/ui/orca-test.py "$build/ui/twoport-bench"
