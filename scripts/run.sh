#!/usr/bin/env bash
# Sets up the machine, builds, and starts the host stand-in on the demo database.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
build="${BUILD_DIR:-$here/build}"
if [ -x "$build/hostapp/orvex-host" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/hostapp/orvex-host" --png-dir "${PNG_DIR:-$here/screens}" "$@"
  fi
  exec "$build/hostapp/orvex-host" "$@"
fi
echo "built; the host program is not part of this build yet"
