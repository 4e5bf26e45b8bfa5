#!/usr/bin/python3
"""Opens the journal read dialog of a monitor as the operator does, through the desktop's
accessibility tree: the first device, its modem board, the page "Журнал" and "Прочитать все".
Each click raises the monitor's window first, as other programs share the screen.
Exits with 0 once it clicked "Прочитать все", with 1 when a step found nothing.
   open_journal_read.py PID WINDOW-ID"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PID, WINDOW = int(sys.argv[1]), sys.argv[2]
BUTTONS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON)


def pump(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        time.sleep(0.05)


def walk(node):
    stack = [node]
    while stack:
        o = stack.pop()
        yield o
        try:
            if o.getRole() != pyatspi.ROLE_TABLE:
                stack.extend(o.getChildAtIndex(i) for i in range(o.childCount))
        except Exception:  # an object gone while it was read
            continue


def monitor():
    desk = pyatspi.Registry.getDesktop(0)
    for a in (desk.getChildAtIndex(i) for i in range(desk.childCount)):
        try:
            if a is not None and a.get_process_id() == PID:
                return a
        except Exception:
            continue
    return None


def wait_for(get, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            r = get()
        except Exception:
            r = None
        if r:
            return r
        pump(0.3)
    return None


def named(app, roles, name):
    for o in walk(app):
        try:
            if o.getRole() in roles and o.name == name and o.getState().contains(pyatspi.STATE_SHOWING):
                return o
        except Exception:
            continue
    return None


def click(o):
    subprocess.run(['xdotool', 'windowraise', WINDOW], check=False)
    e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = e.x + e.width // 2, e.y + e.height // 2
    subprocess.run(['xdotool', 'mousemove', str(x), str(y), 'click', '1'], check=False)
    pump(0.3)


app = wait_for(monitor, 20)
if app is None:
    sys.exit(1)
for roles, name in (((pyatspi.ROLE_TABLE_CELL,), 'Блок Центр'), (BUTTONS, 'ZK71      '),
                    ((pyatspi.ROLE_PAGE_TAB,), 'Журнал'), (BUTTONS, 'Прочитать все')):
    o = wait_for(lambda: named(app, roles, name), 20)
    if o is None:
        sys.exit(1)
    click(o)
sys.exit(0)
