#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# The one list of packages: later work only adds names here.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  ninja-build  # run.sh's build: one with nothing to do is quick
  qt6-base-dev qt6-qpa-plugins
  libpugixml-dev zlib1g-dev libssl-dev openssl
  locales
  util-linux  # setpriv: the processes run.sh starts end with it
  qt6-translations-l10n  # Qt's own texts in Russian
  shared-mime-info desktop-file-utils xdg-utils
  libfile-mimeinfo-perl libglib2.0-bin  # document types as xdg-open and gio find them
  xvfb openbox xdotool x11-utils x11-apps  # the desktop tests: a real X server and window manager
  imagemagick  # their screenshots, and how bright a window looks on them
  perl  # the documents the desktop test writes, deflated as the program writes them
  libbenchmark-dev
  microsocks tinyproxy  # real SOCKS5 and HTTP proxies for the exchange tests
  clang libclang-rt-14-dev  # the fuzz targets of tests/fuzz (clang builds only)
)

# One query for all of them: each run of dpkg-query reads the whole package
# database, and run.sh checks at every start.
declare -A installed=()
while read -r package status; do
  [ "$status" != "install ok installed" ] || installed[$package]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null)
missing=()
for package in "${PACKAGES[@]}"; do
  [ -n "${installed[$package]:-}" ] || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  log="$(mktemp)"
  if ! { $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi

# The tests also run under the Russian locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
