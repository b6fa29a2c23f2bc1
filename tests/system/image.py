# SPDX-License-Identifier: MIT
"""The Debian 12 disk image the system test boots, built once and cached.

The image is made from Debian's packages with mmdebstrap, written into an
ext2 file system (mmdebstrap's own output, no root needed), and kept with its kernel and initrd in a
cache folder outside the build tree, under a key made of everything that
goes into it: the package list, the mirrors, this file's build steps and the
guest's own files. A second run with the same key boots at once.
"""
import fcntl
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GUEST = os.path.join(HERE, "guest")
SUITE = "bookworm"
MIRRORS = ["deb http://deb.debian.org/debian bookworm main",
           "deb http://deb.debian.org/debian bookworm-updates main",
           "deb http://deb.debian.org/debian-security bookworm-security main"]
# The machine's own parts, the desktop the program meets, and the tools the
# test drives it with.
PACKAGES = ["systemd-sysv", "udev", "dbus", "polkitd", "pkexec", "libpam-systemd", "linux-image-cloud-amd64",
            "initramfs-tools", "xvfb", "xauth", "x11-utils", "xdotool", "xfwm4", "xfce4-session", "dbus-x11",
            "at-spi2-core", "python3-pyatspi", "gir1.2-atspi-2.0",
            "libqt6widgets6"]
USER = "tester"
SIZE = "2G"
UNUSED = 7 * 24 * 3600


def package_dependencies(deb):
    """The names of the packages a .deb depends on, so that installing it in
    the machine needs no network."""
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True, text=True,
                             check=True).stdout
    names = []
    for item in depends.split(","):
        first = item.split("|")[0].strip()
        if first:
            names.append(first.split()[0].split(":")[0])
    return names


def cache_root():
    explicit = os.environ.get("VELMORA_SYSTEM_TEST_CACHE")
    if explicit:
        return explicit
    if os.geteuid() == 0:
        return "/var/cache/velmora-system-test"
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "velmora-system-test")


def _key(packages):
    digest = hashlib.sha256()
    for part in [SUITE, USER, SIZE, *MIRRORS, *packages]:
        digest.update(part.encode() + b"\0")
    with open(os.path.abspath(__file__), "rb") as steps:
        digest.update(steps.read())
    for folder, _, files in sorted(os.walk(GUEST)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            digest.update(os.path.relpath(path, GUEST).encode() + b"\0")
            digest.update(oct(os.stat(path).st_mode & 0o777).encode())
            with open(path, "rb") as content:
                digest.update(content.read())
    return digest.hexdigest()[:20]


class Image:
    def __init__(self, folder):
        self.folder = folder
        self.disk = os.path.join(folder, "disk.raw")
        self.kernel = os.path.join(folder, "vmlinuz")
        self.initrd = os.path.join(folder, "initrd.img")


def _customize(target_steps):
    """mmdebstrap's hooks: run in the finished tree ("$1")."""
    return [f"--customize-hook={step}" for step in target_steps]


def _build(folder, packages, log):
    staged = tempfile.mkdtemp(prefix="image-", dir=os.path.dirname(folder))
    try:
        disk = os.path.join(staged, "disk.raw")
        chroot = 'chroot "$1"'
        command = [
            "mmdebstrap", "--variant=minbase", "--format=ext2", "--aptopt=APT::Install-Recommends \"false\"",
            "--include=" + ",".join(packages),
            # The initrd only needs to find the virtio disk and mount it.
            '--essential-hook=mkdir -p "$1/etc/initramfs-tools/conf.d" "$1/usr/share/initramfs-tools/modules.d"'
            ' && echo MODULES=list > "$1/etc/initramfs-tools/conf.d/velmora"'
            ' && printf "virtio_pci\\nvirtio_blk\\next4\\n" > "$1/usr/share/initramfs-tools/modules.d/velmora"',
            *_customize([
                f"sync-in {GUEST} /",
                f'{chroot} useradd --create-home --uid 1000 --shell /bin/bash {USER}',
                # The desktop session is ours on tty1; no logins on any console.
                'for unit in getty@tty1.service autovt@tty1.service serial-getty@ttyS0.service apt-daily.timer'
                ' apt-daily-upgrade.timer dpkg-db-backup.timer fstrim.timer e2scrub_all.timer; do'
                ' ln -sf /dev/null "$1/etc/systemd/system/$unit"; done',
                f"{chroot} systemctl enable velmora-root-agent.service velmora-session.service",
                'echo velmora-guest > "$1/etc/hostname"',
                'printf "/dev/vda / ext4 rw,noatime 0 1\\n" > "$1/etc/fstab"',
                f"{chroot} update-initramfs -u -k all",
                f'cp "$1"/boot/vmlinuz-* {staged}/vmlinuz && cp "$1"/boot/initrd.img-* {staged}/initrd.img',
                'rm -rf "$1/var/cache/apt/archives"/*.deb "$1/var/lib/apt/lists"/*',
            ]),
            SUITE, disk, *MIRRORS]
        subprocess.run(command, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, check=True)
        # Room for what the machine writes: the package and its own state.
        for step in (["e2fsck", "-f", "-y", disk], ["resize2fs", disk, SIZE]):
            subprocess.run(step, check=True, stdout=log, stderr=subprocess.STDOUT)
        os.rename(staged, folder)
    finally:
        shutil.rmtree(staged, ignore_errors=True)


def prepared_image(deb, log=sys.stderr):
    """The cached image for this .deb's dependencies, built first if need be."""
    packages = sorted(set(PACKAGES + package_dependencies(deb)))
    root = cache_root()
    os.makedirs(root, exist_ok=True)
    folder = os.path.join(root, _key(packages))
    with open(os.path.join(root, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        # Other keys' images may belong to other checkouts; one unused for
        # a week is of no more use.
        for name in os.listdir(root):
            other = os.path.join(root, name)
            if other != folder and os.path.isdir(other) and time.time() - os.path.getmtime(other) > UNUSED:
                shutil.rmtree(other, ignore_errors=True)
        if not os.path.isdir(folder):
            print(f"system test: building the Debian image in {folder} (once)", file=log, flush=True)
            _build(folder, packages, log)
        os.utime(folder)
    return Image(folder)


if __name__ == "__main__":
    print(prepared_image(sys.argv[1]).folder)
