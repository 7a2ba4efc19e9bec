#!/usr/bin/env bash
# Installs what is missing, builds and starts the desktop program. Arguments go to zivo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${ZIVO_BUILD_DIR:-$root/build}/src/zivo" "$@"
