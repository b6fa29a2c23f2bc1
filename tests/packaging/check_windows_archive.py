#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the Windows release: the archive cpack wrote and SHA256SUMS.

usage: check_windows_archive.py FOLDER VERSION OBJDUMP
FOLDER holds velmora-VERSION-windows-x64.zip and SHA256SUMS.
"""
import hashlib
import os
import struct
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support.velmora_test import check, finish  # noqa: E402

FOLDER, VERSION, OBJDUMP = sys.argv[1:4]
NAME = f"velmora-{VERSION}-windows-x64"


def pe_time_stamp(data):
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<I", data, header + 8)[0]


archive_path = os.path.join(FOLDER, NAME + ".zip")
with zipfile.ZipFile(archive_path) as archive:
    members = sorted(info.filename for info in archive.infolist() if not info.is_dir())
    check(members == [f"{NAME}/LICENSE", f"{NAME}/README.txt", f"{NAME}/Velmora.exe"],
          "the archive holds Velmora.exe, LICENSE and README.txt in one folder")
    check(all(not info.extra for info in archive.infolist()), "no member carries an owner or extra times")
    exe = archive.read(f"{NAME}/Velmora.exe")
    readme = archive.read(f"{NAME}/README.txt").decode("utf-8")
    licence = archive.read(f"{NAME}/LICENSE").decode("utf-8")

check(pe_time_stamp(exe) == 0, "Velmora.exe carries no time stamp")
exe_copy = os.path.join(FOLDER, "Velmora-from-archive.exe")
with open(exe_copy, "wb") as out:
    out.write(exe)
symbols = subprocess.run([OBJDUMP, "-t", exe_copy], capture_output=True, text=True).stdout
check("SYMBOL TABLE:" in symbols and not [line for line in symbols.splitlines() if line.startswith("[")],
      "Velmora.exe is stripped")
os.remove(exe_copy)
check("administrator" in readme.lower() and "shutdown" in readme and "Velmora.lnk" in readme and VERSION in readme,
      "README.txt tells what the program is, why it asks for administrator rights, and about Velmora.lnk")
check(licence.startswith("MIT License") and "Velmora developers" in licence, "LICENSE is the MIT licence")

with open(os.path.join(FOLDER, "SHA256SUMS")) as sums_file:
    sums = dict(reversed(line.split("  ", 1)) for line in sums_file.read().splitlines())
with open(archive_path, "rb") as archive_file:
    archive_sum = hashlib.sha256(archive_file.read()).hexdigest()
check(sums == {NAME + ".zip": archive_sum, "Velmora.exe": hashlib.sha256(exe).hexdigest()},
      "SHA256SUMS holds the archive's and Velmora.exe's checksums")

sys.exit(finish())
