# SPDX-License-Identifier: MIT
"""Where the controls of the main window are, read from the window
description every platform builds the window from (res/TForm1.form.in), so
that the desktop tests click a control by its name.

Only what the tests need of the description's text is read: `object NAME:
KIND` opens a component, `end` closes it, and its Left, Top, Width and Height
(the form's ClientWidth and ClientHeight) are whole numbers in the window's
design pixels (96 per inch). A component's
place is relative to its parent; a page of a page control has no place of
its own in the description, as the platform puts the pages inside the page
control.
"""
import collections
import os
import re

DESCRIPTION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "TForm1.form.in")
# Where the Qt page control puts its pages: an inset of 4 at the sides, and
# below the strip of tab buttons (2 + 22 high + 3 of space), as
# platform/qt/Containers.cpp lays them out.
QT_PAGE_ORIGIN = (4, 27)
# A field is clicked in its text, left of a spin edit's arrows.
FIELD_TEXT_LEFT = 14

_OBJECT = re.compile(r"object\s+(\w+)\s*:\s*(\w+)\s*(#.*)?$")
_PLACE = re.compile(r"(Left|Top|Width|Height|ClientWidth|ClientHeight)\s*=\s*(-?\d+)\s*(#.*)?$")


class Rect(collections.namedtuple("Rect", "left top width height")):
    """A component's rectangle in the window's own area, in design pixels."""

    def centre(self):
        return self.left + self.width // 2, self.top + self.height // 2

    def in_text(self):
        """Where a click puts the caret into a field's text."""
        return self.left + FIELD_TEXT_LEFT, self.top + self.height // 2


def window_layout(path=DESCRIPTION, page_origin=QT_PAGE_ORIGIN):
    """{component name: Rect in the window's own area} for every component
    with a size, each moved by its parents' places (a page by page_origin
    inside its page control)."""
    layout = {}
    stack = []  # (name, kind, {property: value}) of the open components
    with open(path, encoding="utf-8") as description:
        for number, line in enumerate(description, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            opened = _OBJECT.match(line)
            if opened:
                stack.append((opened.group(1), opened.group(2), {}))
            elif line == "end" or line.startswith("end "):
                if not stack:
                    raise ValueError(f"{path}:{number}: 'end' without an object")
                name, _, place = stack.pop()
                if "Width" in place and "Height" in place:
                    layout[name] = Rect(*_origin(stack, page_origin, place), place["Width"], place["Height"])
            elif stack:
                property_ = _PLACE.match(line)
                if property_:
                    # The form's size is its own area's.
                    stack[-1][2][property_.group(1).replace("Client", "")] = int(property_.group(2))
    if stack:
        raise ValueError(f"{path}: 'end' is missing for {stack[-1][0]}")
    return layout


def _origin(parents, page_origin, place):
    left, top = place.get("Left", 0), place.get("Top", 0)
    for _, kind, parent in parents[1:]:  # the form's own area is the origin
        offset = page_origin if kind == "TabSheet" else (parent.get("Left", 0), parent.get("Top", 0))
        left, top = left + offset[0], top + offset[1]
    return left, top
