#!/usr/bin/python3
"""A screen reader's ear for the benchmarks: listens on the desktop's accessibility bus (AT-SPI)
for the text changes of every application, as a screen reader does, and counts them. Prints
"listening" once its listener is registered; at SIGTERM or SIGINT it prints how many insertions
and removals it heard and ends.
   text_listener.py"""
import signal
import sys

import pyatspi
from gi.repository import GLib

heard = {'insert': 0, 'delete': 0}


def on_change(event):
    heard['insert' if event.type.endswith('insert') else 'delete'] += 1


def stop():
    pyatspi.Registry.stop()
    return GLib.SOURCE_REMOVE


def main():
    pyatspi.Registry.registerEventListener(on_change, 'object:text-changed')
    for sig in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_HIGH, sig, stop)
    GLib.idle_add(lambda: print('listening', flush=True) and False)
    pyatspi.Registry.start()
    print('heard %d insertions and %d removals of text' % (heard['insert'], heard['delete']), flush=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
