#!/usr/bin/env bash
# Installs what the system needs on Debian 12. Does nothing when everything
# is already there, so every command can call it.
#
#   scripts/deps.sh demo   what building and running the programs need
#                          (scripts/run.sh, scripts/build-release.sh)
#   scripts/deps.sh test   that, and the test toolchain and the outside
#                          checkers the tests run (scripts/test.sh; the default)
#
# Installing needs root: run as root, or as a user who may use sudo.
set -euo pipefail
kind=${1:-test}
case "$kind" in
  demo | test) ;;
  *) echo "usage: scripts/deps.sh [demo|test]" >&2; exit 2 ;;
esac

packages=(
  build-essential cmake ninja-build ccache pkg-config python3
  qt6-base-dev qt6-webengine-dev zlib1g-dev libminizip-dev libpng-dev libcurl4-openssl-dev libssl-dev
  libbenchmark-dev libsqlite3-dev   # the release build has the benchmarks (bench_RecordFile weighs SQLite)
  fonts-liberation                  # the programs' and printouts' fonts
  x11-utils                         # xdpyinfo: the demo places its windows on the screen
)
if [ "$kind" = test ]; then
  packages+=(
    clang lld libclang-rt-14-dev libgtest-dev libgmock-dev
    xvfb pngcheck poppler-utils zip unzip srecord python3-pyftpdlib strace
    libreoffice-writer-nogui python3-html5lib tidy chromium
    # the zones the tests try times in (Oslo, New York); a minimal Debian lacks them
    tzdata
    openbox xdotool xauth  # windows tried under a window manager
    stress-ng              # scripts/load.sh
    libcap2-bin            # setcap, for the lines' real-time class
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The Norwegian and German locales the tests try times and numbers in, and
# the machine's own where the programs speak its language: a fresh system
# names one (LANG=nb_NO.UTF-8) it has not made, and the demo's programs and
# apt itself would write in none.
locales=()
[ "$kind" != test ] || locales=(nb_NO.UTF-8 de_DE.UTF-8)
machine=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
case $machine in
  nb_* | nn_* | da_* | sv_* | de_* | en_*)
    case $machine in *.UTF-8 | *.utf8 | *.UTF8 | *.utf-8) locales+=("${machine%%.*}.UTF-8") ;; esac ;;
esac
wanted=()
made=$(locale -a 2>/dev/null | sed 's/\.utf8$/.UTF-8/')
for l in "${locales[@]}"; do
  grep -qx "$l" <<<"$made" || [[ " ${wanted[*]} " == *" $l "* ]] || wanted+=("$l")
done
[ ${#wanted[@]} -eq 0 ] || command -v locale-gen >/dev/null || missing+=(locales)
[ ${#missing[@]} -eq 0 ] && [ ${#wanted[@]} -eq 0 ] && exit 0

# Root does it itself; anyone else through sudo, or is told what root runs.
tell_root() {
  local here
  here=$(cd "$(dirname "$0")/.." && pwd)
  {
    echo "The set-up needs root or sudo: it installs packages with apt-get."
    [ ${#missing[@]} -eq 0 ] || echo "Missing: ${missing[*]}"
    [ ${#wanted[@]} -eq 0 ] || echo "Missing locales: ${wanted[*]}"
    echo "Have root run this once, then run your command again:"
    echo "    su -c 'bash $here/scripts/deps.sh $kind'"
  } >&2
  exit 1
}
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || tell_root
  # Without a password, or asking for one where someone can type it.
  if ! sudo -n true 2>/dev/null; then
    [ -t 0 ] && sudo -v || tell_root
  fi
  sudo=(sudo)
fi

# apt runs in the C locale: the machine's may not be made yet. (Through sudo,
# whose clean environment would drop them, the variables go by env.)
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env LC_ALL=C apt-get update -qq
  "${sudo[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
if [ ${#wanted[@]} -ne 0 ]; then
  echo "Making the locales: ${wanted[*]}"
  for l in "${wanted[@]}"; do
    "${sudo[@]}" sed -i "s/^# *$l UTF-8\$/$l UTF-8/" /etc/locale.gen
    grep -qx "$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${sudo[@]}" env LC_ALL=C locale-gen >/dev/null
fi
