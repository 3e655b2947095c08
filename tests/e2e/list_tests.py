"""Prints the id of every end-to-end test, one a line, for CMake to register each with ctest."""

import sys
import unittest
from pathlib import Path

here = Path(__file__).resolve().parent
sys.path.insert(0, str(here))

from harness import layout  # noqa: E402

layout.LISTING = True  # the build describes the forms only after CMake has listed the tests


def ids(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from ids(item)
        else:
            yield item.id()


suite = unittest.defaultTestLoader.discover(str(here), pattern="test_*.py", top_level_dir=str(here))
failed = [test_id for test_id in ids(suite) if test_id.startswith("unittest.loader._Failed")]
if failed:  # a module that cannot be imported would silently register no tests
    sys.exit("cannot load: " + ", ".join(failed))
for test_id in ids(suite):
    print(test_id)
