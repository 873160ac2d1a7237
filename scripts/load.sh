#!/usr/bin/env bash
# Runs a command on a loaded computer, as the busy range's and the idle
# range's figures are taken under load, e.g.
#   scripts/load.sh disk build/release/bench/bench_BusyRange
# KIND:
#   quiet   no load of our own
#   cpu     a CPU hog on every core (stress-ng --cpu N)
#   disk    two disk writers flushing (stress-ng --hdd 2 --hdd-opts fsync)
#   hogs    both
#   busy    a computer busy with other work: parallel compiles on every core
#           and two programs making many small durable files (written,
#           flushed, renamed over the last), all on the disk of the
#           working folder
# The load starts a few seconds before the command and ends with it; the
# load average before and after is printed.
set -euo pipefail
kind=${1:?usage: scripts/load.sh quiet|cpu|disk|hogs|busy COMMAND...}
shift
cores=$(nproc)
scratch=$(mktemp -d "$PWD/.load-XXXXXX")
pids=()
stop() {
  for p in "${pids[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap stop EXIT

need_stress() {
  command -v stress-ng >/dev/null || { echo "stress-ng is missing (apt-get install stress-ng)" >&2; exit 2; }
}
start() { setsid "$@" >/dev/null 2>&1 & pids+=($!); }

case "$kind" in
  quiet) ;;
  cpu) need_stress; start stress-ng --cpu "$cores" --temp-path "$scratch" ;;
  disk) need_stress; start stress-ng --hdd 2 --hdd-opts fsync --temp-path "$scratch" ;;
  hogs) need_stress; start stress-ng --cpu "$cores" --hdd 2 --hdd-opts fsync --temp-path "$scratch" ;;
  busy)
    # A translation unit of some weight, compiled again and again.
    cat >"$scratch/unit.cpp" <<'EOF'
#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>
std::vector<std::string> Sorted(std::map<std::string, std::vector<int>> m)
{
    std::vector<std::string> keys;
    for (auto& [k, v] : m) { std::sort(v.begin(), v.end()); keys.push_back(k); }
    std::regex r("[a-z]+[0-9]*");
    keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const std::string& s) { return !std::regex_match(s, r); }), keys.end());
    return keys;
}
EOF
    for ((k = 0; k < cores; ++k)); do
      start bash -c "while :; do c++ -std=c++20 -O2 -c '$scratch/unit.cpp' -o '$scratch/unit$k.o'; done"
    done
    for k in 1 2; do
      mkdir -p "$scratch/w$k"
      start python3 -c "
import os, sys
folder = sys.argv[1]
n = 0
while True:
    path = os.path.join(folder, 'rec%d.tmp' % (n % 5000))
    with open(path, 'wb') as f:
        f.write(os.urandom(600))
        f.flush()
        os.fsync(f.fileno())
    os.replace(path, path[:-4] + '.bvd')
    n += 1
" "$scratch/w$k"
    done
    ;;
  *) echo "unknown load '$kind'" >&2; exit 2 ;;
esac
sleep 3
echo "load $kind: $(cut -d' ' -f1-3 /proc/loadavg) before" >&2
"$@"
echo "load $kind: $(cut -d' ' -f1-3 /proc/loadavg) after" >&2
