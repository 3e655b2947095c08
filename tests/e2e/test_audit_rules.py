"""The audit's rules on a small fixture of strace lines: each kind of fault is caught and
the harmless calls of a normal run pass, so a clean audit means a clean run."""

import importlib.machinery
import importlib.util
import tempfile
import unittest
from pathlib import Path

_loader = importlib.machinery.SourceFileLoader("audit", str(Path(__file__).with_name("audit")))
_spec = importlib.util.spec_from_loader("audit", _loader)
audit = importlib.util.module_from_spec(_spec)
_loader.exec_module(audit)

HOME = "/tmp/t/home"
DISPLAY = "/tmp/.X11-unix/X7"
HARMLESS = [
    '10 execve("/b/jestro", ["/b/jestro"], 0x7ffd /* 9 vars */) = 0',
    '10 openat(AT_FDCWD, "/usr/lib/x86_64-linux-gnu/libxcb.so.1", O_RDONLY|O_CLOEXEC) = 3',
    '10 socket(AF_UNIX, SOCK_STREAM|SOCK_CLOEXEC, 0) = 3',
    '10 connect(3, {sa_family=AF_UNIX, sun_path=@"/tmp/.X11-unix/X7"}, 20) = 0',
    '10 clone3({flags=CLONE_VM|CLONE_FS|CLONE_THREAD|CLONE_SYSVSEM, child_tid=0x7f}, 88) = 11',
    '11 openat(AT_FDCWD, "/proc/self/maps", O_RDONLY <unfinished ...>',
    '11 <... openat resumed>) = 7',
]
FAULTS = {
    "starts a process": '12 execve("/usr/bin/dbus-launch", ["dbus-launch"], 0x7f /* 9 vars */) = -1 ENOENT',
    "forks": '10 clone(child_stack=NULL, flags=CLONE_CHILD_CLEARTID|SIGCHLD, child_tidptr=0x7f) = 12',
    "connects to something but the display":
        '11 connect(7, {sa_family=AF_UNIX, sun_path="/run/user/0/bus"}, 19) = -1 ENOENT',
    "opens a network socket": '10 socket(AF_INET, SOCK_DGRAM|SOCK_CLOEXEC, IPPROTO_IP) = 8',
    "opens for writing": '10 openat(AT_FDCWD, "/root/.config/Format.conf", O_WRONLY|O_CREAT|O_TRUNC, 0666) = 9',
    "changes the file system": f'10 unlink("{HOME}/../report.txt") = 0',
    "reads the user database": '10 openat(AT_FDCWD, "/etc/passwd", O_RDONLY|O_CLOEXEC) = 7',
}


class AuditRulesTest(unittest.TestCase):
    def findings(self, lines):
        with tempfile.NamedTemporaryFile("w", suffix=".log") as log:
            log.write("\n".join(lines) + "\n")
            log.flush()
            return audit.findings(Path(log.name), DISPLAY)

    def test_a_normal_run_passes(self):
        self.assertEqual(self.findings(HARMLESS), [])

    def test_each_fault_is_caught_among_harmless_calls(self):
        for kind, line in FAULTS.items():
            with self.subTest(kind):
                found = self.findings(HARMLESS + [line])
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(kind), found)

    def test_no_directory_may_be_made_not_even_one_that_exists(self):
        for line in (f'10 mkdir("{HOME}", 0700) = 0',
                     f'10 mkdir("{HOME}/runtime", 0700) = -1 EEXIST (File exists)',
                     f'10 rmdir("{HOME}") = -1 ENOTEMPTY (Directory not empty)',
                     '10 mkdir("/tmp/runtime-root", 0700) = -1 EEXIST (File exists)',
                     f'10 mkdir("{HOME}", 0700 <unfinished ...>'):
            with self.subTest(line):
                self.assertEqual(len(self.findings([line])), 1)

    def test_nothing_may_be_written_even_inside_the_throwaway_dir(self):
        for path in ("runtime/socket", "cache/fontconfig/abc-le64.cache-8",
                     "runtime/../../../escaped"):
            with self.subTest(path):
                line = f'10 openat(AT_FDCWD, "{HOME}/{path}", O_WRONLY|O_CREAT, 0666) = 9'
                self.assertEqual(len(self.findings([line])), 1)


if __name__ == "__main__":
    unittest.main()
