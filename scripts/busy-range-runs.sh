#!/usr/bin/env bash
# The busy range under every load, as root and as an ordinary user, several
# runs each, pooled into one table:
#   scripts/busy-range-runs.sh [-n RUNS] [-s SECONDS] [-k KINDS] [-u USERS]
#                              [-c CORES] [-b BENCH] [-d FOLDER] [-t] [-r LOGS]
#   -n RUNS     runs of each load and user (3), pooled
#   -s SECONDS  each run's measured window (60)
#   -k KINDS    the loads of scripts/load.sh, comma-separated (quiet,cpu,disk,hogs)
#   -u USERS    root and/or nobody (root,nobody); nobody runs through
#               runuser -u nobody, its range in a folder it may write
#   -c CORES    the cores the load and the range share (taskset -c), e.g. 6,7
#   -b BENCH    the benchmark (build/release/bench/bench_BusyRange;
#               scripts/build-release.sh builds it)
#   -d FOLDER   where the runs work and keep their logs and samples
#               (build/busy-runs); the ranges' folders are made on its disk
#   -r LOGS     no runs: the tables of the runs already in LOGS (a folder
#               an earlier call named), with -n, -k and -u as that call's
#   -t          every run writes its trace (BV_BUSY_TRACE) beside its samples:
#               late shots, long ticks and events with the window thread's
#               time on a CPU, ready and blocked
# The rounds go load by load and user by user, each round once through all,
# so that a change of the machine's own load meets every combination alike.
# Each run is its own session (setsid), as a range computer's program is.
# Per run, then per combination (its runs' samples pooled), in ms:
#   shot p50/p99    the unit's last byte on the wire until the shot is on its card
#   writer p99      a lone write through to the same disk at random moments,
#                   from a process beside the range (bench/yardstick)
#   tick gap max    the longest time from one of the window's ticks to the next
#   relay start     the longest tick gap until every lane's first shot was on its card
#   sleeper max     the longest gap of a bare 200 ms sleeper beside the range
#                   (the benchmark's yardstick's)
#   sleeper2 max    the same of a second sleeper, a process of the script's
#                   own outside the run's session (yardstick --sleeper)
#   tick - sleepers per run, the tick gap over the larger of the two; for a
#                   combination the largest of its runs'
#   start s         the range control's start until its tick ran with its
#                   line open, in seconds (a run whose range control did not
#                   start within a minute has no figures: its log says why)
#   lost, resent    shots acknowledged but not on their cards; shots sent again
#   load            the 1-minute load average before and after each run
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
trace='' again='' runs=3 seconds=60 kinds=quiet,cpu,disk,hogs users=root,nobody cores='' bench="$repo/build/release/bench/bench_BusyRange"
work="$repo/build/busy-runs"
while getopts n:s:k:u:c:b:d:tr: opt; do
  case "$opt" in
    n) runs=$OPTARG ;;
    s) seconds=$OPTARG ;;
    k) kinds=$OPTARG ;;
    u) users=$OPTARG ;;
    c) cores=$OPTARG ;;
    b) bench=$OPTARG ;;
    d) work=$OPTARG ;;
    t) trace=1 ;;
    r) again=$OPTARG ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
if [ -n "$again" ]; then
  out=$(cd "$again" && pwd)
  runs_wanted=0
else
  runs_wanted=1
fi
[ -n "$again" ] || [ -x "$bench" ] || { echo "no benchmark at $bench (scripts/build-release.sh builds it)" >&2; exit 2; }
[ -n "$again" ] || [ -x "$(dirname "$bench")/yardstick" ] || { echo "no yardstick beside $bench" >&2; exit 2; }
[ -n "$again" ] || bench=$(cd "$(dirname "$bench")" && pwd)/$(basename "$bench")
IFS=, read -r -a kind_list <<<"$kinds"
IFS=, read -r -a user_list <<<"$users"
for u in "${user_list[@]}"; do
  case "$u" in root | nobody) ;; *) echo "unknown user '$u' (root or nobody)" >&2; exit 2 ;; esac
done
[ -n "$again" ] || [ "$(id -u)" -eq 0 ] || { echo "run it as root: it runs the range as root and as nobody" >&2; exit 2; }

if [ "$runs_wanted" = 1 ]; then
mkdir -p "$work"
work=$(cd "$work" && pwd)
stamp=$(date -u +%Y%m%d-%H%M%S)
out="$work/$stamp"
mkdir -p "$out/root" "$out/nobody"
chown nobody "$out/nobody"
if [[ " ${user_list[*]} " == *" nobody "* ]] && ! runuser -u nobody -- test -x "$bench" -a -w "$out/nobody"; then
  echo "nobody may not run $bench or write in $out/nobody: put the build and -d where it may" >&2
  exit 2
fi
echo "busy range: $runs run(s) of ${seconds} s, loads $kinds, users $users${cores:+, cores $cores}; logs in $out" >&2

pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")
for ((r = 1; r <= runs; ++r)); do
  for kind in "${kind_list[@]}"; do
    for user in "${user_list[@]}"; do
      name="$kind-$user-$r"
      as=()
      [ "$user" = nobody ] && as=(runuser -u nobody --)
      echo "$(date -u +%H:%M:%S) $name" >&2
      # The second sleeper runs from before the run until after it: its
      # input closes when the run is over.
      fifo="$out/$name.fifo"
      mkfifo "$fifo"
      "${pin[@]}" "$(dirname "$bench")/yardstick" --sleeper <"$fifo" >"$out/$user/$name.sleeper2" &
      sleeper2=$!
      exec 9>"$fifo"
      # load.sh makes its scratch folder in the working folder: the runs' own.
      (cd "$out" && setsid -w "${pin[@]}" "$repo/scripts/load.sh" "$kind" "${as[@]}" env \
        BV_BENCH_DIR="$out/$user" BV_BUSY_SECONDS="$seconds" BV_BUSY_SAMPLES="$out/$user/$name.samples" \
        ${trace:+BV_BUSY_TRACE="$out/$user/$name.trace"} \
        TZ=Europe/Oslo LANG=nb_NO.UTF-8 QT_QPA_PLATFORM=offscreen "$bench") >"$out/$name.log" 2>&1 ||
        echo "  $name failed: see $out/$name.log" >&2
      exec 9>&-
      wait "$sleeper2" || true
      rm -f "$fifo"
    done
  done
done
fi

python3 - "$out" "$runs" "$kinds" "$users" <<'EOF'
import os, re, sys
out, runs, kinds, users = sys.argv[1], int(sys.argv[2]), sys.argv[3].split(','), sys.argv[4].split(',')

def pct(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, len(values) * p // 100)] if values else float('nan')

def read(kind, user, r):
    name = f'{kind}-{user}-{r}'
    path = os.path.join(out, user, name + '.samples')
    if not os.path.exists(path):
        return None
    run = {'name': name}
    for line in open(path):
        key, value = line.split()
        if key in ('resent', 'lost', 'writer_refused', 'relay_start_lanes'):
            run[key] = int(value)
        elif key in ('relay_start_s', 'start_s'):
            run[key] = float(value)
        else:
            run.setdefault(key, []).append(float(value))
    loads = []
    with open(os.path.join(out, name + '.log'), errors='replace') as log:
        for line in log:
            m = re.match(r'load \w+: ([\d.]+)', line)
            if m:
                loads.append(float(m.group(1)))
    run['load'] = loads
    second = os.path.join(out, user, name + '.sleeper2')
    if os.path.exists(second):
        for line in open(second):
            fields = line.split()
            if len(fields) == 2 and fields[0] == 'sleeper':
                key, value = fields
                run.setdefault('sleeper2', []).append(float(value))
    return run

def gap(run, key):
    return max(run.get(key, [float('nan')]))

def fmt(v):
    return '-' if v != v else f'{v:.1f}'

def sleepers(run):
    return max(gap(run, 'sleeper'), gap(run, 'sleeper2'))

head = ('shot p50', 'writer p50', 'shot p99', 'writer p99', 'shot-writer', 'tick gap max', 'relay start',
        'sleeper max', 'sleeper2 max', 'tick-sleepers', 'start s', 'lost', 'resent', 'load')
def row(label, cells):
    print(f'{label:<18}' + ''.join(f'{c:>13}' for c in cells))

all_runs = {}
print('\nper run (ms):')
row('run', head)
for kind in kinds:
    for user in users:
        for r in range(1, runs + 1):
            run = read(kind, user, r)
            if run is None:
                row(f'{kind}-{user}-{r}', ['no figures'])
                continue
            all_runs.setdefault((kind, user), []).append(run)
            shot, writer = run.get('shot', []), run.get('writer', [])
            row(run['name'], [fmt(pct(shot, 50)), fmt(pct(writer, 50)), fmt(pct(shot, 99)), fmt(pct(writer, 99)),
                              fmt(pct(shot, 99) - pct(writer, 99)), fmt(gap(run, 'tick_gap')),
                              fmt(gap(run, 'relay_start_tick_gap')), fmt(gap(run, 'sleeper')),
                              fmt(gap(run, 'sleeper2')),
                              fmt(gap(run, 'tick_gap') - sleepers(run)), fmt(run.get('start_s', float('nan'))),
                              str(run.get('lost', '-')),
                              str(run.get('resent', '-')),
                              '-'.join(f'{l:.1f}' for l in run['load']) or '-'])

print(f'\npooled over the runs of each combination (ms; tick-sleepers is the largest of its runs\'):')
row('load, user', ('runs',) + head)
for kind in kinds:
    for user in users:
        rs = all_runs.get((kind, user), [])
        if not rs:
            row(f'{kind}, {user}', ('0',))
            continue
        shot = [v for run in rs for v in run.get('shot', [])]
        writer = [v for run in rs for v in run.get('writer', [])]
        loads = [l for run in rs for l in run['load']]
        row(f'{kind}, {user}', [str(len(rs)), fmt(pct(shot, 50)), fmt(pct(writer, 50)), fmt(pct(shot, 99)),
                                fmt(pct(writer, 99)), fmt(pct(shot, 99) - pct(writer, 99)),
                                fmt(max(gap(run, 'tick_gap') for run in rs)),
                                fmt(max(gap(run, 'relay_start_tick_gap') for run in rs)),
                                fmt(max(gap(run, 'sleeper') for run in rs)),
                                fmt(max(gap(run, 'sleeper2') for run in rs)),
                                fmt(max(gap(run, 'tick_gap') - sleepers(run) for run in rs)),
                                fmt(max([run['start_s'] for run in rs if 'start_s' in run], default=float('nan'))),
                                str(sum(run.get('lost', 0) for run in rs)),
                                str(sum(run.get('resent', 0) for run in rs)),
                                f'{min(loads):.1f}-{max(loads):.1f}' if loads else '-'])

# Where the shots' time went, from the traced runs' marks (-t): each leg of a
# shot's way, from its last byte on the wire to its row, per combination.
legs = ('read', 'silence', 'handed on', 'window', 'take', 'flush woke', 'shot file', 'cards',
        'window again', 'row', 'whole')
def marks_of(path):
    by = {}
    for line in open(path, errors='replace'):
        if line.startswith('mark '):
            _, at, step, key, extra = line.split()
            by.setdefault(int(step), []).append((int(at), int(key), int(extra)))
    for v in by.values():
        v.sort()
    return by
def shot_legs(by):
    import bisect
    times = {s: [m[0] for m in v] for s, v in by.items()}
    def first_after(step, t):
        ts = times.get(step, [])
        i = bisect.bisect_left(ts, t)
        return by[step][i] if i < len(ts) else None
    def last_before(step, t):
        ts = times.get(step, [])
        i = bisect.bisect_right(ts, t) - 1
        return by[step][i] if i >= 0 else None
    dispatched = {k: (t, e) for t, k, e in by.get(5, []) if k}
    on_card = {k: t for t, k, e in by.get(11, [])}
    out = []
    for wire, key, _ in by.get(0, []):
        if key not in dispatched or key not in on_card:
            continue
        d = dispatched[key][0]
        read = first_after(1, wire)
        end = read and first_after(2, read[0])
        handed = end and first_after(3, end[0])
        called = last_before(4, d)
        ended = first_after(6, d)
        woke = ended and first_after(7, ended[0])
        shots = woke and first_after(8, woke[0])
        cards = shots and first_after(9, shots[0])
        shown = cards and first_after(10, cards[0])
        if not all((read, end, handed, called, ended, woke, shots, cards, shown)) or handed[0] > d:
            continue
        ms = lambda a, b: (a - b) / 1e6
        out.append((ms(read[0], wire), ms(end[0], end[2]) - 15.0 + ms(end[2], read[0]), ms(handed[0], end[0]),
                    ms(called[0], handed[0]), ms(ended[0], called[0]), ms(woke[0], ended[0]), ms(shots[0], woke[0]),
                    ms(cards[0], shots[0]), ms(shown[0], cards[0]), ms(on_card[key], shown[0]),
                    ms(on_card[key], wire)))
    return out
traced = False
for kind in kinds:
    for user in users:
        pooled = []
        for r in range(1, runs + 1):
            path = os.path.join(out, user, f'{kind}-{user}-{r}.trace')
            if os.path.exists(path):
                pooled += shot_legs(marks_of(path))
        if not pooled:
            continue
        if not traced:
            traced = True
            print('\nwhere the shots\' time went (ms, p50 / p99 of each leg; silence: beyond its 15 ms):')
            print(f'{"load, user":<18}' + ''.join(f'{l:>15}' for l in legs))
        cells = [f'{pct([p[k] for p in pooled], 50):.2f}/{pct([p[k] for p in pooled], 99):.1f}' for k in range(len(legs))]
        print(f'{kind + ", " + user:<18}' + ''.join(f'{c:>15}' for c in cells))
EOF
