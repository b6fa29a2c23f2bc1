#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every source file of ours names its licence in its first lines.

licence_lines.py SOURCE_DIR: lists the files git tracks there that are code
(C++, CMake, Python, shell and the scripts) and lack the SPDX line, and fails
when there is any. Data files (the window description, the style, the fuzz
seeds, images) are left alone: their readers take them as they stand.
"""
import os
import subprocess
import sys

TAG = "SPDX-License-Identifier: MIT"
SCRIPTS = {".ci/run", "scripts/run", "scripts/setup", "scripts/test", "bench/run", "fuzz/run-long",
           "fuzz/run-bounded"}


def is_code(path):
    return (os.path.basename(path) == "CMakeLists.txt" or path in SCRIPTS or
            path.endswith((".cpp", ".h", ".h.in", ".rc.in", ".cmake", ".py", ".sh")))


def main():
    root = sys.argv[1]
    files = subprocess.run(["git", "-c", "safe.directory=*", "-C", root, "ls-files"], check=True,
                           capture_output=True, text=True).stdout.splitlines()
    missing = []
    for path in files:
        full = os.path.join(root, path)
        if not is_code(path) or os.path.islink(full) or not os.path.isfile(full):
            continue
        with open(full, encoding="utf-8") as source:
            head = [source.readline() for _ in range(3)]
        if not any(TAG in line for line in head):
            missing.append(path)
    for path in missing:
        print("no licence line:", path)
    print(f"{len(files)} files tracked, {len(missing)} code files without the licence line")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
