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
for test_id in ids(suite):
    print(test_id)
