#!/usr/bin/env python3
# Every source compiles on its own, also when the build compiles it in a
# batch: a batch lets a file use what an earlier file of the batch declared
# or included, and the build without batches then fails on it.
#
# Usage: check-standalone.py BUILD_DIR [JOBS]
# Reads the build's compile commands, and for each batch file the sources it
# includes; each source after a batch's first is checked by the compiler
# alone (-fsyntax-only) with its batch's command, precompiled header and all.
# Prints each failing source with the compiler's first lines and exits 1;
# exits 2 when the build has no batches to check. JOBS defaults to the
# machine's cores.
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

BATCH_FILE = re.compile(r"/Unity/unity_\d+_cxx\.cxx$")
INCLUDED = re.compile(r'^#include "([^"]+)"', re.M)


def alone_commands(build_dir):
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    for entry in entries:
        batch = entry["file"]
        if not BATCH_FILE.search(batch):
            continue
        args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        # The batch's command without its output and its input: only the flags.
        flags = []
        skip = False
        for a in args:
            if skip:
                skip = False
            elif a in ("-o", "-c"):
                skip = a == "-o"
            elif a != batch:
                flags.append(a)
        with open(batch) as f:
            sources = INCLUDED.findall(f.read())
        # The first source of a batch has nothing before it but the
        # precompiled header, which its check has too: it needs no check.
        for source in sources[1:]:
            yield source, flags + ["-fsyntax-only", source], entry["directory"]


def check(job):
    source, args, directory = job
    run = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    return source, run.returncode, run.stderr


def main():
    if len(sys.argv) < 2:
        print("usage: check-standalone.py BUILD_DIR [JOBS]", file=sys.stderr)
        return 2
    build_dir = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 2
    work = sorted(set((s, tuple(a), d) for s, a, d in alone_commands(build_dir)))
    if not work:
        print(f"no batch files in {build_dir}: nothing to check")
        return 2
    failed = []
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, code, errors in pool.map(check, work):
            if code != 0:
                failed.append(source)
                print(f"{source} does not compile on its own:")
                print("\n".join(errors.splitlines()[:12]))
    print(f"{len(work)} sources checked alone, {len(failed)} of them failing")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
