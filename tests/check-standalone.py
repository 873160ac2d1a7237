#!/usr/bin/env python3
# Every source compiles on its own, also when the build compiles it in a
# batch: a batch lets a file use what an earlier file of the batch declared
# or included, and the build without batches then fails on it.
#
# Usage: check-standalone.py BUILD_DIR [JOBS]
# Reads the build's compile commands, and for each batch file the sources it
# includes; each source after a batch's first is checked by the compiler
# alone (syntax and meaning, no code) with its batch's command, precompiled
# header and all. Prints each failing source with the compiler's first lines
# and exits 1; exits 2 when the build has no batches to check. JOBS defaults
# to the machine's cores.
#
# The compiler's own library (libclang, of the same installation as the
# compiler) checks the sources where it is there: a worker loads it once and
# checks source after source, in about half the time of starting the
# compiler for each. BV_STANDALONE_WITH=compiler runs the compiler for each
# source instead.
import ctypes
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

BATCH_FILE = re.compile(r"/Unity/unity_\d+_cxx\.cxx$")
INCLUDED = re.compile(r'^#include "([^"]+)"', re.M)
LIBCLANG = re.compile(r"^libclang(-\d+)?\.so(\.\d+)*$")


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


def find_libclang(compiler):
    """The libclang beside the compiler (a precompiled header is read only by
    the compiler version that wrote it), or None."""
    if os.environ.get("BV_STANDALONE_WITH", "library") != "library":
        return None
    found = shutil.which(compiler)
    if not found:
        return None
    lib_dir = os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(found))), "lib")
    if not os.path.isdir(lib_dir):
        return None
    names = sorted(n for n in os.listdir(lib_dir) if LIBCLANG.match(n))
    return os.path.join(lib_dir, names[0]) if names else None


class _String(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("flags", ctypes.c_uint)]


_lib = None
_index = None
_SEVERITY_ERROR = 3
_FORMAT = 0x1 | 0x2 | 0x4  # file and line, column, and the option's name


def _load(path):
    global _lib, _index
    lib = ctypes.CDLL(path)
    p = ctypes.c_void_p
    lib.clang_createIndex.argtypes = [ctypes.c_int, ctypes.c_int]
    lib.clang_createIndex.restype = p
    lib.clang_parseTranslationUnit2.argtypes = [p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p),
                                                ctypes.c_int, p, ctypes.c_uint, ctypes.c_uint,
                                                ctypes.POINTER(p)]
    lib.clang_parseTranslationUnit2.restype = ctypes.c_int
    lib.clang_getNumDiagnostics.argtypes = [p]
    lib.clang_getNumDiagnostics.restype = ctypes.c_uint
    lib.clang_getDiagnostic.argtypes = [p, ctypes.c_uint]
    lib.clang_getDiagnostic.restype = p
    lib.clang_getDiagnosticSeverity.argtypes = [p]
    lib.clang_getDiagnosticSeverity.restype = ctypes.c_int
    lib.clang_formatDiagnostic.argtypes = [p, ctypes.c_uint]
    lib.clang_formatDiagnostic.restype = _String
    lib.clang_getCString.argtypes = [_String]
    lib.clang_getCString.restype = ctypes.c_char_p
    lib.clang_disposeString.argtypes = [_String]
    lib.clang_disposeDiagnostic.argtypes = [p]
    lib.clang_disposeTranslationUnit.argtypes = [p]
    _lib = lib
    _index = lib.clang_createIndex(0, 0)


def check_in_library(job):
    source, args, directory = job
    os.chdir(directory)
    # The library takes the command without the compiler's name.
    argv = [a.encode() for a in args[1:]]
    tu = ctypes.c_void_p()
    code = _lib.clang_parseTranslationUnit2(_index, None, (ctypes.c_char_p * len(argv))(*argv), len(argv),
                                            None, 0, 0, ctypes.byref(tu))
    if code != 0:
        return source, 1, f"the compiler's library could not read {source} (error {code})"
    errors = []
    for i in range(_lib.clang_getNumDiagnostics(tu)):
        d = _lib.clang_getDiagnostic(tu, i)
        if _lib.clang_getDiagnosticSeverity(d) >= _SEVERITY_ERROR:
            text = _lib.clang_formatDiagnostic(d, _FORMAT)
            errors.append(_lib.clang_getCString(text).decode(errors="replace"))
            _lib.clang_disposeString(text)
        _lib.clang_disposeDiagnostic(d)
    _lib.clang_disposeTranslationUnit(tu)
    return source, 1 if errors else 0, "\n".join(errors)


def check_with_compiler(job):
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
    library = find_libclang(work[0][1][0])
    if library:
        pool = ProcessPoolExecutor(max_workers=jobs, initializer=_load, initargs=(library,))
        check = check_in_library
    else:
        pool = ProcessPoolExecutor(max_workers=jobs)
        check = check_with_compiler
    failed = []
    with pool:
        for source, code, errors in pool.map(check, work):
            if code != 0:
                failed.append(source)
                print(f"{source} does not compile on its own:")
                print("\n".join(errors.splitlines()[:12]))
    how = f"with {os.path.basename(library)}" if library else "with the compiler"
    print(f"{len(work)} sources checked alone ({how}), {len(failed)} of them failing")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
