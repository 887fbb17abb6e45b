"""Prints what the desktop's accessibility interface shows of Wrenquill's windows:
one line per object, indented by depth, as "role: name [disabled]"."""
import sys
import time

import pyatspi


def walk(acc, depth, out):
    try:
        states = acc.getState()
        flag = "" if states.contains(pyatspi.STATE_SENSITIVE) else " [disabled]"
        out.append("  " * depth + f"{acc.getRoleName()}: {acc.name}{flag}")
        for i in range(acc.childCount):
            walk(acc.getChildAtIndex(i), depth + 1, out)
    except Exception:  # an object that went away while being read
        pass


def main():
    limit = time.time() + float(sys.argv[1] if len(sys.argv) > 1 else 15)
    desktop = pyatspi.Registry.getDesktop(0)
    while time.time() < limit:
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Wrenquill" and app.childCount:
                out = []
                walk(app, 0, out)
                print("\n".join(out))
                return 0
        time.sleep(0.2)
    print("no Wrenquill application on the accessibility bus", file=sys.stderr)
    return 1


sys.exit(main())
