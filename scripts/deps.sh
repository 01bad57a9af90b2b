#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# asking apt only when something is missing.
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libqt6sql6-sqlite libqt6opengl6-dev
    libsqlite3-dev libzip-dev libzint-dev libkainjow-mustache-dev
    sqlite3 zip unzip python3 xdg-utils
    desktop-file-utils
    dpkg-dev
    qt6-translations-l10n
    libxlsxwriter-dev
    python3-openpyxl
    poppler-utils
    zbar-tools
    zlib1g-dev
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
