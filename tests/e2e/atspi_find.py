"""Finds one object in Wrenquill's accessibility tree by role and name, waiting
for it up to a limit, and prints what is asked of it:

  atspi_find.py center ROLE NAME [SECONDS]   the screen point at its middle, "x y"
  atspi_find.py text ROLE NAME [SECONDS]     its text, as a screen reader reads it
  atspi_find.py box ROLE NAME [SECONDS]      its place on the screen, "x y width height"
"""
import sys
import time

import pyatspi


def find(acc, role, name):
    try:
        if acc.getRoleName() == role and acc.name == name:
            return acc
        for i in range(acc.childCount):
            found = find(acc.getChildAtIndex(i), role, name)
            if found is not None:
                return found
    except Exception:  # an object that went away while being read
        pass
    return None


def lookup(role, name, limit):
    end = time.time() + limit
    desktop = pyatspi.Registry.getDesktop(0)
    while time.time() < end:
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Wrenquill":
                found = find(app, role, name)
                if found is not None:
                    return found
        time.sleep(0.2)
    return None


def main():
    what, role, name = sys.argv[1:4]
    limit = float(sys.argv[4]) if len(sys.argv) > 4 else 10
    acc = lookup(role, name, limit)
    if acc is None:
        print(f"no {role} named {name!r}", file=sys.stderr)
        return 1
    if what == "center":
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x + box.width // 2, box.y + box.height // 2)
    elif what == "box":
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
    elif what == "text":
        text = acc.queryText()
        print(text.getText(0, text.characterCount))
    else:
        print(f"unknown request {what}", file=sys.stderr)
        return 2
    return 0


sys.exit(main())
