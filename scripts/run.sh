#!/usr/bin/env bash
# Sets up the machine, builds, and starts the host stand-in on the demo database.
# Without a display the host draws each window it shows into ./screens.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
exec "${BUILD_DIR:-$here/build}/hostapp/orvex-host" "$@"
