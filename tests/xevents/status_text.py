#!/usr/bin/env python3
"""Prints the text of the main window's status bar, read through the
accessibility bus (AT-SPI) as a screen reader reads it: the one way to see
from outside what the window says there. Exits 77 when the bindings are
missing, 1 when no window of the program is found."""
import sys

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError):
    sys.exit(77)


def status_labels(node, depth=0):
    """The labels under the status bars below node."""
    if depth > 12:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        if child.get_role_name() == "status bar":
            for j in range(child.get_child_count()):
                label = child.get_child_at_index(j)
                if label is not None and label.get_role_name() == "label":
                    yield label.get_name()
        else:
            yield from status_labels(child, depth + 1)


desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is None or app.get_name() != "VELMORA":
        continue
    for i in range(app.get_child_count()):
        frame = app.get_child_at_index(i)
        # The main window: "VELMORA", or "big.prc — VELMORA" with a project.
        if frame is None or frame.get_role_name() != "frame":
            continue
        title = frame.get_name()
        if title == "VELMORA" or title.endswith("\u2014 VELMORA"):
            print("\n".join(status_labels(frame)))
            sys.exit(0)
sys.exit(1)
