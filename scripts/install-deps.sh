#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, run and test ZiVo. A user who is not root
# needs sudo; without it the script names the command to run as root and stops.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-charts-dev libgl-dev
  libxlsxwriter-dev libzip-dev libsodium-dev libsqlite3-dev fonts-noto-cjk fonts-wqy-microhei
  poppler-utils
  # The server for the tests. It depends on its own version's client, so pg_dump and pg_restore of
  # the server's version (the backups of a PostgreSQL database) come with it.
  postgresql
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "ZiVo needs these packages: ${missing[*]}" >&2
    echo "Install them as root with this command, then run this script again:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
