"""The program's forms as laid out, from the description the build writes
(tools/describe): controls are found by their name, never by a copied place."""

import json
import os
from dataclasses import dataclass
from functools import cache
from pathlib import Path

from .x11 import Rect

# Listing the tests (at CMake's configure time) comes before the build describes the forms:
# then every control is an empty rectangle, and nothing is run with it.
LISTING = False


@dataclass(frozen=True)
class Control:
    name: str
    kind: str
    caption: str
    parent: str
    bounds: Rect  # in the parent's client area, as laid out
    rect: Rect  # in the form's client area
    visible: bool
    items: tuple = ()
    auto_size: bool = False  # a label sized to its caption (by the headless font's metrics)

    @property
    def centre(self):
        """The middle, in whole client pixels."""
        return (self.rect.x + self.rect.width // 2, self.rect.y + self.rect.height // 2)


@dataclass(frozen=True)
class Form:
    name: str
    caption: str
    place: tuple  # (left, top) as laid out
    size: tuple  # the client area's (width, height)
    centred: bool
    controls: dict

    def __getitem__(self, name):
        return self.controls[name]


@cache
def description():
    path = os.environ.get("JESTRO_LAYOUT")
    if not path:
        if LISTING:
            return {}
        raise RuntimeError("JESTRO_LAYOUT must name the forms' description (ctest sets it)")
    return json.loads(Path(path).read_text())["forms"]


def form(name) -> Form:
    found = description().get(name)
    if found is None:
        if LISTING:
            return _empty(name)
        raise KeyError(f"no form {name} in {os.environ.get('JESTRO_LAYOUT')}")
    controls = {
        control: Control(control, c["kind"], c["caption"], c["parent"], Rect(*c["bounds"]),
                         Rect(*c["client"]), c["visible"], tuple(c.get("items", ())),
                         c.get("auto_size", False))
        for control, c in found["controls"].items()}
    return Form(name, found["caption"], (found["left"], found["top"]),
                (found["width"], found["height"]), found["centred"], controls)


class _EmptyControls(dict):
    def __missing__(self, name):
        return Control(name, "", "", "", Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), False)


def _empty(name):
    return Form(name, "", (0, 0), (0, 0), False, _EmptyControls())


def control(form_name, name) -> Control:
    return form(form_name)[name]
