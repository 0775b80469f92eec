#!/usr/bin/env bash
# Makes the Debian package and checks it: its contents and dependencies, and (as root) that it
# installs, that the menu entry starts the installed program for a fresh user account, and that
# the program finds its help, postcode file and helpers where it looks for them. Removes the
# package and the account afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
deb="$(BUILD_DIR="$BUILD_DIR" scripts/package.sh | tail -n1)"
echo "package: $deb"
list="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./opt/brenvik/brenvik ./opt/brenvik/dbvault ./opt/brenvik/SSL/taxlink ./opt/brenvik/SSL/docpost \
         ./opt/brenvik/SSL/webget ./opt/brenvik/SSL/mailrelay ./opt/brenvik/irsz.dat ./opt/brenvik/help/fokepernyo.htm \
         ./usr/share/applications/brenvik.desktop ./usr/share/icons/hicolor/scalable/apps/brenvik.svg ./usr/bin/brenvik; do
  grep -qx "$f" <<<"$list" || { echo "missing from the package: $f"; exit 1; }
done
depends="$(dpkg-deb -f "$deb" Depends)"
for d in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libqt6sql6-psql libcurl4 fonts-liberation2; do
  grep -q "$d" <<<"$depends" || { echo "missing dependency: $d (Depends: $depends)"; exit 1; }
done
echo "contents and dependencies: ok"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the installation is not tried"
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "./$deb" >/dev/null
user="brenvikproba$$"
cleanup() {
  userdel -r "$user" >/dev/null 2>&1 || true
  apt-get remove -y -qq brenvik >/dev/null 2>&1 || true
}
trap cleanup EXIT
useradd -m "$user"
runuser -u "$user" -- mkdir -m 700 "$(getent passwd "$user" | cut -d: -f6)/.run"
home="$(getent passwd "$user" | cut -d: -f6)"
exec_line="$(sed -n 's/^Exec=//p' /usr/share/applications/brenvik.desktop)"
[ -x /opt/brenvik/SSL/taxlink ] && [ -f /opt/brenvik/irsz.dat ] && [ -f /opt/brenvik/help/fokepernyo.htm ]
# A first start waits in the first company's window; it must still be running when it is ended.
status=0
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
  XDG_RUNTIME_DIR="$home/.run" timeout 15 $exec_line >/tmp/brenvik-package-check.log 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
  echo "the installed program ended by itself (exit $status):"
  cat /tmp/brenvik-package-check.log
  exit 1
fi
ls "$home"/.local/share/Oskavel/Brenvik/*/ | grep -q . || { echo "the installed program made no system database"; exit 1; }
echo "installation and first start for a fresh user: ok"
