#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks of the unpacked Debian package.

usage: check_package.py validate-desktop ROOT
       check_package.py contents ROOT DEB SITE VERSION
"""
import configparser
import os
import gzip
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support.velmora_test import check, finish  # noqa: E402

ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def validate_desktop(root):
    path = f"{root}/usr/share/applications/velmora.desktop"
    result = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
    output = (result.stdout + result.stderr).strip()
    if output:
        print(output)
    # It ends with status 0 after warnings; a warning fails here too.
    check(result.returncode == 0 and "error:" not in output and "warning:" not in output,
          "desktop-file-validate passes with no error and no warning")


def png_header(path):
    with open(path, "rb") as png:
        head = png.read(26)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    width, height = struct.unpack(">II", head[16:24])
    return width, height, head[25]


def gzip_is_reproducible(path):
    """gzip -n: no file name and a zero time in the header."""
    with open(path, "rb") as raw:
        head = raw.read(10)
    flags, mtime = head[3], struct.unpack("<I", head[4:8])[0]
    return head[:2] == b"\x1f\x8b" and not flags & 0x08 and mtime == 0


def control_fields(deb):
    text = subprocess.run(["dpkg-deb", "-f", deb], capture_output=True, text=True, check=True).stdout
    fields, name = {}, None
    for line in text.splitlines():
        if line.startswith(" ") and name:
            fields[name] += "\n" + line
        else:
            name, _, value = line.partition(":")
            fields[name] = value.strip()
    return fields


def contents(root, deb, site, version):
    fields = control_fields(deb)
    check(fields.get("Version") == version, f"the package version is {version}")
    check(fields.get("Homepage") == site, f"Homepage is the site root {site}")
    long_lines = fields.get("Description", "").splitlines()[1:]
    check(len(long_lines) >= 3 and all(len(line) <= 80 for line in long_lines),
          "the description has a long part in lines of at most 80 characters")

    program = f"{root}/usr/bin/velmora"
    kind = subprocess.run(["file", "-b", program], capture_output=True, text=True).stdout
    check("ELF" in kind and ", stripped" in kind, "usr/bin/velmora is a stripped program")

    for size in ICON_SIZES:
        try:
            header = png_header(f"{root}/usr/share/icons/hicolor/{size}x{size}/apps/velmora.png")
        except FileNotFoundError:
            header = None
        check(header == (size, size, 6), f"the {size}x{size} icon is a {size} by {size} PNG with alpha")
    with open(f"{root}/usr/share/icons/hicolor/scalable/apps/velmora.svg") as svg:
        check("<svg" in svg.read(), "the scalable icon is the SVG")

    doc = f"{root}/usr/share/doc/velmora"
    for path in [f"{doc}/changelog.gz", f"{root}/usr/share/man/man1/velmora.1.gz"]:
        check(gzip_is_reproducible(path), f"{path[len(root):]} is compressed with no name and no time stamp")
    with gzip.open(f"{root}/usr/share/man/man1/velmora.1.gz", "rt") as manual:
        page = manual_text(manual.read())
    check("loginctl show-user UID -p Display --value" in page,
          "the manual page names the log-off session lookup the README describes")
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md"),
              encoding="utf-8") as readme_file:
        readme = " ".join(readme_file.read().replace("`", "").split())
    for route in ["org.gnome.SessionManager", "org.kde.ksmserver", "org.xfce.SessionManager", "org.lxqt.session",
                  "RequestShutdown()", "logout(0, 2, 2)", "Logout(false, true)", "powerOff()",
                  "systemctl poweroff", "systemctl reboot", "loginctl terminate-session -- ID", "shutdown -c"]:
        check(route in page and route in readme, f"the manual page and the README both name {route!r}")
    diagnostics = page.partition(" DIAGNOSTICS ")[2]
    check("one box" in diagnostics and "90 seconds" in diagnostics,
          "the manual page says that an action that did not happen is told in the window")
    check("No session to log off" in diagnostics and "No notification area" in diagnostics,
          "the manual page says what happens with no session found and with no notification area")
    with gzip.open(f"{doc}/changelog.gz", "rt") as changelog:
        check(changelog.readline().startswith(f"velmora ({version})"), "the changelog's entry is this version")
    with open(f"{doc}/copyright") as copyright_file:
        text = copyright_file.read()
    check(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
          and "License: Expat" in text, "the copyright file is DEP-5, MIT (Expat)")

    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(f"{root}/usr/share/applications/velmora.desktop", encoding="utf-8")
    section = entry["Desktop Entry"] if entry.has_section("Desktop Entry") else {}
    check(all(section.get(key) for key in ["GenericName", "Keywords", "Name[zh_CN]", "Comment[zh_CN]"]),
          "the desktop entry has GenericName, Keywords, Name[zh_CN] and Comment[zh_CN]")
    check(section.get("Exec") == "velmora" and section.get("Icon") == "velmora",
          "the desktop entry starts velmora by name with the theme's icon")

    component = ElementTree.parse(f"{root}/usr/share/metainfo/example.velmora.velmora.metainfo.xml").getroot()
    for tag in ["name", "summary"]:
        langs = {element.get(XML_LANG) for element in component.findall(tag)}
        check(langs == {None, "zh_CN"}, f"the metainfo has an English and a Chinese {tag}")
    check(component.findtext("project_license") == "MIT", "the metainfo's project licence is MIT")
    check(component.findtext("url[@type='homepage']", "").rstrip("/") == site, "the metainfo's homepage is the site")
    image = component.findtext("screenshots/screenshot/image", "")
    check(image.startswith(site + "/"), "the screenshot is on the site")
    check(component.findtext("launchable") == "velmora.desktop", "the metainfo launches the desktop entry")


def manual_text(roff):
    """A manual page's words: the arguments of font macros joined as roff
    joins them, escapes undone, white space single."""
    words = []
    for line in roff.splitlines():
        if line.startswith((".B ", ".I ", ".BI ", ".BR ", ".IB ", ".IR ", ".RB ", ".RI ", ".SH ")):
            arguments = re.findall(r'"([^"]*)"|(\S+)', line.partition(" ")[2])
            line = "".join(quoted or bare for quoted, bare in arguments)
        elif line.startswith("."):
            continue
        words.append(re.sub(r"\\f[BIPR]", "", line).replace("\\-", "-"))
    return " ".join(" ".join(words).split())


def main():
    if sys.argv[1] == "validate-desktop":
        validate_desktop(sys.argv[2])
    elif sys.argv[1] == "contents":
        contents(*sys.argv[2:6])
    else:
        sys.exit(__doc__)
    sys.exit(finish())


if __name__ == "__main__":
    main()
