#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Runs apt-get only when something is missing (always when FORCE_APT_UPDATE=1).
set -euo pipefail
PKGS=(build-essential cmake pkg-config libwxgtk3.2-dev libjpeg62-turbo-dev libpng-dev
      libexpat1-dev zlib1g-dev libgtest-dev googletest libbenchmark-dev
      xvfb xauth xdotool imagemagick libjpeg-turbo-progs libimage-exiftool-perl
      clang libclang-rt-14-dev libcups2-dev openbox
      cups printer-driver-cups-pdf poppler-utils gdb libsndfile1-dev libmpg123-dev libasound2-dev lld
      libx11-dev libxcb1-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "${FORCE_APT_UPDATE:-0}" = 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  if [ ${#missing[@]} -gt 0 ]; then
    apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi
