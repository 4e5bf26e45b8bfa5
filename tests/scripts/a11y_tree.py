#!/usr/bin/python3
"""Reads the monitor's windows through the desktop's accessibility tree (AT-SPI), as a screen
reader does, with the desktop's main loop running and so libatspi's cache on: the log view's text
and lines, the status bar's panels, and, after opening the first device's modem board and its
page "Журнал" as the operator would, the journal grid's header and cells, the operator's row
before and after "Чтение" read it. Prints what it read; exits with 1 when a control gives nothing
or gives what it held before it changed.
   a11y_tree.py [seconds to wait for the journal, default 40]"""
import sys
import time

import pyatspi
from gi.repository import GLib

WAIT = float(sys.argv[1]) if len(sys.argv) > 1 else 40.0
failures = []


def check(what, ok, detail=''):
    print(('ok   ' if ok else 'FAIL ') + what + (': ' + detail if detail else ''))
    if not ok:
        failures.append(what)


def walk(node, into_tables=False):
    """Every object under node, depth first; the cells of tables only where asked."""
    stack = [node]
    while stack:
        o = stack.pop()
        yield o
        try:
            if o.getRole() == pyatspi.ROLE_TABLE and not into_tables:
                continue
            stack.extend(o.getChildAtIndex(i) for i in reversed(range(o.childCount)))
        except Exception:  # an object gone while it was read
            continue


def find(node, test):
    return next((o for o in walk(node) if test(o)), None)


def pump(seconds):
    """Lets the desktop's events in for a while."""
    end = time.monotonic() + seconds
    while True:
        while GLib.MainContext.default().iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.05)


def wait_for(what, get, seconds):
    end = time.monotonic() + seconds
    while True:
        r = get()
        if r or time.monotonic() > end:
            return r
        pump(0.3)


def click(o):
    """A left click in the middle of the object, as the operator's mouse gives it."""
    e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = e.x + e.width // 2, e.y + e.height // 2
    pyatspi.Registry.generateMouseEvent(x, y, 'abs')
    time.sleep(0.1)
    pyatspi.Registry.generateMouseEvent(x, y, 'b1p')
    time.sleep(0.1)
    pyatspi.Registry.generateMouseEvent(x, y, 'b1r')
    time.sleep(0.3)


def apps():
    desk = pyatspi.Registry.getDesktop(0)
    return [a for a in (desk.getChildAtIndex(i) for i in range(desk.childCount)) if a is not None]


def app():
    """The monitor: the application whose window holds the device tree and the status bar."""
    for a in apps():
        if find(a, lambda o: o.getRole() == pyatspi.ROLE_STATUS_BAR) is not None:
            return a
    return None


def read_the_monitor():
    mon = wait_for('the monitor', app, 20)
    if mon is None:
        check('the monitor is on the accessibility bus', False, 'there are: %s' % [a.name for a in apps()])
        return

    def showing(o):
        return o.getState().contains(pyatspi.STATE_SHOWING)


    def named(role, name):
        return lambda o: o.getRole() in role and o.name == name and showing(o)


    BUTTONS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON)
    # The X key codes of the left Control and Shift keys and of Escape.
    CONTROL, SHIFT, ESCAPE = 37, 50, 9

    # Open the first device (its tree cell), its modem board and the journal page.
    device = wait_for('a device', lambda: find(mon, named((pyatspi.ROLE_TABLE_CELL,), 'Блок Центр')), 20)
    check('the device tree shows the first device', device is not None)
    if device is not None:
        click(device)
    # The log view's notices of the lines that come, as the desktop's bus carries them.
    inserted = []
    # A screen reader listens for the names that change, which its cache is kept by.
    renamed = []
    pyatspi.Registry.registerEventListener(lambda e: renamed.append(e.any_data),
                                           'object:property-change:accessible-name')
    pyatspi.Registry.registerEventListener(
        lambda e: inserted.append(e.any_data) if e.source.getRole() == pyatspi.ROLE_TEXT else None,
        'object:text-changed:insert')

    # The debug mode (Ctrl+Shift and a click on the address button) logs every request and answer.
    address = wait_for('the address button', lambda: find(mon, named(BUTTONS, 'Блок Центр')), 20)
    check('the address button', address is not None)
    if address is not None:
        for key in (CONTROL, SHIFT):
            pyatspi.Registry.generateKeyboardEvent(key, None, pyatspi.KEY_PRESS)
        time.sleep(0.2)
        click(address)
        time.sleep(0.2)
        for key in (SHIFT, CONTROL):
            pyatspi.Registry.generateKeyboardEvent(key, None, pyatspi.KEY_RELEASE)
        # The click also opened the address menu.
        pyatspi.Registry.generateKeyboardEvent(ESCAPE, None, pyatspi.KEY_PRESSRELEASE)
    zk = wait_for('the modem board', lambda: find(mon, named(BUTTONS, 'ZK71      ')), 20)
    check('the modem board button', zk is not None)
    if zk is not None:
        click(zk)
    tab = wait_for('the journal page', lambda: find(mon, named((pyatspi.ROLE_PAGE_TAB,), 'Журнал')), 20)
    check('the journal page tab', tab is not None)
    if tab is not None:
        click(tab)


    def journal():
        for o in walk(mon):
            if o.getRole() != pyatspi.ROLE_TABLE or not showing(o):
                continue
            try:
                t = o.queryTable()
            except NotImplementedError:
                continue
            if t.nRows > 0 and t.nColumns == 5:
                return o
        return None


    def row_names(grid):
        """The grid's selected row and its cells' names, as the reader has them."""
        t = grid.queryTable()
        sel = list(t.getSelectedRows())
        if len(sel) != 1:
            return None, []
        return sel[0], [t.getAccessibleAt(sel[0], c).name for c in range(t.nColumns)]

    def selected_row(grid):
        """The texts of the grid's selected row once the journal's answers filled it."""
        row, names = row_names(grid)
        return (row, names) if any(x.strip() for x in names) else None


    grid = wait_for('the journal rows', journal, WAIT)
    check('the journal grid is a table with rows', grid is not None)
    if grid is not None:
        t = grid.queryTable()
        header = [t.getColumnHeader(c).name for c in range(t.nColumns)]
        check('the journal grid has its column headers', 'Время' in ' '.join(header), ' | '.join(header))
        # A read of the entries from the selected row on, as the operator asks for it.
        # (the lowest of the two buttons of that name: the top bar's reads the device)
        # The reader reads the operator's row before it was read: the board's entries are not there.
        before, names = row_names(grid)
        check('the journal\'s selected row is read empty before the read', before is not None
              and not any(x.strip() for x in names), '%s: %s' % (before, ' | '.join(names)))
        reads = [o for o in walk(mon) if named(BUTTONS, 'Чтение')(o)]
        read = max(reads, key=lambda o: o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y, default=None)
        check('the journal\'s read button', read is not None)
        if read is not None:
            click(read)
        filled = wait_for('the selected row\'s texts', lambda: selected_row(grid), WAIT)
        check('the journal grid\'s selected row has its cells\' new texts for a reader that keeps what '
              'it read', filled is not None,
              '%d rows; row %d: %s' % (t.nRows, filled[0], ' | '.join(filled[1])) if filled else '')

    bar = find(mon, lambda o: o.getRole() == pyatspi.ROLE_STATUS_BAR)
    check('the status bar', bar is not None)
    if bar is not None:
        panels = [bar.getChildAtIndex(i).name for i in range(bar.childCount)]
        check('the status bar gives its panels\' texts', len(panels) == 4 and any('UDP:' in p for p in panels),
              ' | '.join(panels))


    def log_text():
        o = find(mon, lambda o: o.getRole() == pyatspi.ROLE_TEXT and 'Text' in o.get_interfaces()
                 and o.getState().contains(pyatspi.STATE_MULTI_LINE))
        if o is None:
            return None, ''
        tx = o.queryText()
        return o, tx.getText(0, tx.characterCount)


    pump(1)
    log, text = wait_for('log lines', lambda: (lambda r: r if r[1] else None)(log_text()), 10) or (None, '')
    check('the log view is a multi-line text with lines', log is not None and bool(text),
          '%d characters, %d lines' % (len(text), text.count('\n') + 1 if text else 0))
    if log is not None and text:
        tx = log.queryText()
        line, start, end = tx.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
        check('the log view gives its first line', text.startswith(line) and line.strip() != '', line.strip())
        last = text.rsplit('\n', 1)[-1]
        line, start, end = tx.getTextAtOffset(len(text) - len(last), pyatspi.TEXT_BOUNDARY_LINE_START)
        check('the log view gives its last line', line == last and last.strip() != '', last.strip())
        check('the log view is read-only', log.getState().contains(pyatspi.STATE_READ_ONLY)
              or not log.getState().contains(pyatspi.STATE_EDITABLE))
    check('the log view tells of its new lines', any(' >> ' in (t or '') for t in inserted),
          '%d insertions; last: %s' % (len(inserted), (inserted[-1] if inserted else '').strip()))


def run():
    try:
        read_the_monitor()
    except Exception as e:  # a fault of the reading is a failure, not a hang
        check('the monitor reads through without an error', False, repr(e))
    finally:
        pyatspi.Registry.stop()
    return False


# A screen reader runs the desktop's main loop, which turns libatspi's cache on: what it read once
# it takes from there until a notice of the object tells it of a change.
GLib.idle_add(run)
pyatspi.Registry.start(gil=False)
print('%d checks failed' % len(failures))
sys.exit(1 if failures else 0)
