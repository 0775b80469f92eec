#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need. Quiet when all are there.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6svg6 qt6-charts-dev qt6-datavisualization-dev qt6-declarative-dev libqt6opengl6-dev qt6-l10n-tools
  qt6-translations-l10n
  libsqlite3-dev libssl-dev libcurl4-openssl-dev libcups2-dev
  libgtest-dev libgmock-dev googletest
  postgresql postgresql-client postgresql-contrib
  poppler-utils libxml2-utils python3 python3-aiosmtpd python3-xlrd python3-xlwt python3-cryptography libfreexl-dev
  breeze-icon-theme fonts-liberation2 fonts-dejavu-core
  fonts-liberation fonts-crosextra-carlito fonts-urw-base35 fonts-ebgaramond fonts-paratype
  locales
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
