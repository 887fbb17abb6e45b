"""Drives Wrenquill through the accessibility interface as a screen reader user
would: "press NAME" presses the enabled push button of that name, "state NAME"
prints "enabled" or "disabled", "items ROLE-NAME" prints the names of the list
items of the list of that name, "describe NAME" prints an object's description.
Every wait is bounded."""
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib


def find(acc, name, roles):
    try:
        if acc.name == name and acc.getRoleName() in roles:
            return acc
        for i in range(acc.childCount):
            hit = find(acc.getChildAtIndex(i), name, roles)
            if hit is not None:
                return hit
    except Exception:  # an object that went away while being read
        pass
    return None


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == "Wrenquill":
            return a
    return None


def wait_for(name, roles, limit=15):
    end = time.time() + limit
    while time.time() < end:
        a = app()
        hit = find(a, name, roles) if a is not None else None
        if hit is not None:
            return hit
        time.sleep(0.2)
    print(f"no {'/'.join(roles)} named {name!r}", file=sys.stderr)
    sys.exit(1)


def main():
    what, name = sys.argv[1], sys.argv[2]
    if what == "press":
        button = wait_for(name, ("push button", "toggle button"))
        if not button.getState().contains(pyatspi.STATE_SENSITIVE):
            print(f"{name} is disabled", file=sys.stderr)
            return 1
        action = button.queryAction()
        index = 0
        for i in range(action.nActions):
            if action.getName(i).lower() in ("press", "click"):
                index = i
        # A button that opens a modal dialog answers only when the dialog
        # closes; the press has happened by then, so no answer is awaited.
        Atspi.set_timeout(800, -1)
        try:
            action.doAction(index)
        except GLib.GError:
            pass
        return 0
    if what == "state":
        button = wait_for(name, ("push button", "toggle button"))
        print("enabled" if button.getState().contains(pyatspi.STATE_SENSITIVE) else "disabled")
        return 0
    if what == "items":
        lst = wait_for(name, ("list", "list box"))
        for i in range(lst.childCount):
            print(lst.getChildAtIndex(i).name)
        return 0
    if what == "describe":
        acc = wait_for(name, tuple(sys.argv[3:]) or ("filler", "panel", "unknown"))
        print(acc.description)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


sys.exit(main())
