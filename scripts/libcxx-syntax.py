#!/usr/bin/env python3
"""Checks every C++ source of a configured tree against clang and LLVM's C++ library (the pair the
Android NDK compiles with): each command of the tree's compile_commands.json is run again with
-fsyntax-only. Prints each file that fails with the compiler's messages, and a closing count.

    scripts/libcxx-syntax.py BUILD_DIR [JOBS]
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def syntax_command(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    # The compiler, and any launcher (ccache) before it, are the words before the first flag.
    while args and not args[0].startswith("-"):
        args = args[1:]
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a.startswith("-fsanitize"):
            continue
        out.append(a)
    return ["clang++", "-stdlib=libc++", "-fsyntax-only"] + out


def check(entry):
    if not entry["file"].endswith(".cpp"):
        return entry["file"], 0, ""
    cmd = syntax_command(entry)
    r = subprocess.run(cmd, cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], r.returncode, r.stderr


def main():
    build = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    # Each source once: a file built into several targets is checked with its first command.
    seen, unique = set(), []
    for e in entries:
        if e["file"] not in seen:
            seen.add(e["file"])
            unique.append(e)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for name, code, err in pool.map(check, unique):
            if code != 0:
                failed += 1
                print(f"== {name}\n{err}", flush=True)
    print(f"libc++ syntax pass: {len(unique) - failed} of {len(unique)} files pass, {failed} fail")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
