"""A minimal Debian 12 root (debootstrap's minbase) holding only the packages of the
libraries the one file names, made once and kept under the build tree; and what the file
names, read by readelf."""

import fcntl
import glob
import os
import re
import shutil
import subprocess
import unittest
from pathlib import Path

SUITE = "bookworm"
ARCH_DIRS = ("x86_64-linux-gnu", "lib64")
# Lines of debootstrap's log that mean the archive could not be reached.
UNREACHABLE = re.compile(r"Failed getting release file|Temporary failure resolving|"
                         r"Could not resolve|Couldn't download|Failed to fetch|Connection refused|"
                         r"Network is unreachable|No route to host", re.I)
SBIN = ("/usr/sbin", "/sbin")


def needed_libraries(binary):
    """The shared objects the dynamic section names (NEEDED), in its order."""
    out = subprocess.run(["readelf", "-d", str(binary)], capture_output=True, text=True,
                         check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", out)


def package_of(soname):
    """The host's Debian package that holds the x86-64 library of this name."""
    result = subprocess.run(["dpkg", "-S", f"*/{soname}"], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        package, path = line.split(": ", 1)
        if any(path.endswith(f"{arch}/{soname}") for arch in ARCH_DIRS):
            return package.split(":")[0]
    raise AssertionError(f"no installed package of the host holds {soname}: {result.stderr}")


def packages_of(binary):
    return sorted({package_of(soname) for soname in needed_libraries(binary)})


def mirror():
    """The Debian archive the machine's apt sources name first (deb, not security)."""
    entries = []
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        for stanza in re.split(r"\n\s*\n", Path(path).read_text()):
            fields = dict(re.findall(r"^([\w-]+):[ \t]*(.*)$", stanza, re.M))
            if "deb" in fields.get("Types", "").split() and fields.get("Enabled") != "no":
                suites = fields.get("Suites", "")
                entries += [(uri, suites) for uri in fields.get("URIs", "").split()]
    for path in ["/etc/apt/sources.list", *sorted(glob.glob("/etc/apt/sources.list.d/*.list"))]:
        if os.path.exists(path):
            for line in Path(path).read_text().splitlines():
                match = re.match(r"\s*deb\s+(?:\[[^]]*\]\s+)?(\S+)\s+(\S+)", line)
                if match:
                    entries.append(match.groups())
    archives = [(uri, suites) for uri, suites in entries if "security" not in uri + suites]
    for uri, suites in archives:  # one that carries Debian 12 itself, else the first
        if SUITE in suites.split():
            return uri
    return archives[0][0] if archives else None


def tool(name):
    path = shutil.which(name, path=os.pathsep.join([os.environ.get("PATH", ""), *SBIN]))
    if path is None:
        raise unittest.SkipTest(f"{name} is not installed (scripts/deps.sh test installs it)")
    return path


def require_rights():
    """Root, and the right to a mount namespace of one's own (a container may deny it)."""
    if os.geteuid() != 0:
        raise unittest.SkipTest("debootstrap and chroot need root")
    denied = subprocess.run([tool("unshare"), "--mount", "true"], capture_output=True, text=True)
    if denied.returncode != 0:
        raise unittest.SkipTest(f"no mount namespace of our own here: {denied.stderr.strip()}")


def make_root(root, log):
    """debootstrap's minbase into `root`; skips the test where the archive is out of reach."""
    archive = mirror()
    if archive is None:
        raise unittest.SkipTest("the machine's apt sources name no Debian archive")
    shutil.rmtree(root, ignore_errors=True)
    with open(log, "w") as out:
        done = subprocess.run([tool("debootstrap"), "--variant=minbase", SUITE, str(root),
                               archive], stdin=subprocess.DEVNULL, stdout=out,
                              stderr=subprocess.STDOUT)
    if done.returncode != 0:
        text = Path(log).read_text(errors="replace")
        shutil.rmtree(root, ignore_errors=True)
        if UNREACHABLE.search(text):
            raise unittest.SkipTest(f"debootstrap cannot reach the archive; see {log}")
        raise AssertionError(f"debootstrap failed ({done.returncode}); see {log}")


def install(root, packages, log):
    """apt-get in the root; skips the test where the archive is out of reach."""
    start = Path(log).stat().st_size if Path(log).exists() else 0
    with open(log, "a") as out:
        done = subprocess.run([tool("chroot"), str(root), "apt-get", "install", "-y", "-q",
                               "--no-install-recommends", *packages],
                              env={"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8",
                                   "DEBIAN_FRONTEND": "noninteractive"},
                              stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
        if done.returncode != 0:
            with open(log, errors="replace") as text:
                text.seek(start)
                if UNREACHABLE.search(text.read()):
                    raise unittest.SkipTest(f"apt-get cannot reach the archive; see {log}")
            raise AssertionError(f"apt-get install failed ({done.returncode}); see {log}")
        subprocess.run([tool("chroot"), str(root), "apt-get", "clean"], stdout=out,
                       stderr=subprocess.STDOUT, check=True)


def prepared(cache, binary):
    """The cached root with the packages of the libraries `binary` names. Made on first use;
    a root holding more than those packages (the file needs fewer now) is made anew. Tests
    running side by side wait for each other here."""
    require_rights()
    cache.mkdir(parents=True, exist_ok=True)
    root, record, log = cache / SUITE, cache / f"{SUITE}.packages", cache / f"{SUITE}.log"
    wanted = packages_of(binary)
    with open(cache / f"{SUITE}.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        have = record.read_text().split() if record.exists() and root.is_dir() else None
        if have is None or not set(have) <= set(wanted):
            record.unlink(missing_ok=True)
            make_root(root, log)
            have = []
        if set(wanted) - set(have):
            install(root, wanted, log)
            record.write_text("\n".join(wanted) + "\n")
    return root, wanted
