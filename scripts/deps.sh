#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12. Does nothing
# when everything is already there, so every command can call it.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache clang lld libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-webengine-dev zlib1g-dev libminizip-dev libpng-dev libcurl4-openssl-dev libssl-dev
  fonts-liberation xvfb
  pngcheck poppler-utils zip unzip python3 srecord python3-pyftpdlib strace
  libsqlite3-dev  # bench_RecordFile measures the record file beside SQLite
  libreoffice-writer-nogui python3-html5lib tidy chromium
  # the zones the tests try times in (Oslo, New York); a minimal Debian lacks them
  tzdata
  openbox x11-utils xdotool xauth  # windows tried under a window manager
  stress-ng                         # scripts/load.sh
  libcap2-bin                       # setcap, for the lines' real-time class
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
install_packages() {
  echo "Installing: $*"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$@"
}
[ ${#missing[@]} -eq 0 ] || install_packages "${missing[@]}"

# The tests run in the languages of the ranges and offices too, Norwegian
# and German: their locales are made where the computer lacks them.
locales=(nb_NO.UTF-8 de_DE.UTF-8)
made=$(locale -a 2>/dev/null | sed 's/\.utf8$/.UTF-8/')
wanted=()
for l in "${locales[@]}"; do
  grep -qx "$l" <<<"$made" || wanted+=("$l")
done
[ ${#wanted[@]} -eq 0 ] && exit 0
command -v locale-gen >/dev/null || install_packages locales
for l in "${wanted[@]}"; do
  "${sudo[@]}" sed -i "s/^# *$l UTF-8\$/$l UTF-8/" /etc/locale.gen
  grep -qx "$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
done
"${sudo[@]}" locale-gen
