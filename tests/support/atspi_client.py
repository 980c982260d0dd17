#!/usr/bin/python3
"""An assistive technology for tests: it reaches an application through AT-SPI, as a screen
reader does (pyatspi, Debian's python3-pyatspi), and acts on it when told.

Usage: atspi_client.py APPLICATION_NAME PATIENCE

PATIENCE multiplies every wait below, the tests' one factor for a loaded machine
(tests/support/await.h). It runs on Debian's own python3, the one python3-pyatspi is installed for.

It reads one JSON command per line on stdin and answers each with one JSON line on stdout:
{"ok": true, ...} or {"ok": false, "error": "..."}. An element is named by a path of accessible
names, outermost first: ["Sample clip", "Cancel"] is the element named "Cancel" inside the one
named "Sample clip". Only elements on screen (showing) count; the first in the tree's order is
taken, so a control comes before the texts inside it that carry its name. A command waits up to
"wait" seconds (default 10, made patient) for its element, since the interface answers to earlier
commands in its own time. An element that does not answer in time counts as not there yet: a busy
application answers late, not never.

Commands:
  {"do": "act", "path": [...], "action": "Press"}  runs one of the element's actions (Press,
                                                   Toggle, Increase, ...) and answers whether the
                                                   application accepted it.
  {"do": "focus", "path": [...]}                   gives the element the keyboard focus.
  {"do": "type", "text": "..."}                    types the text with the keyboard the system
                                                   synthesises (into the focused element of the
                                                   window that has the keyboard).
  {"do": "point", "path": [...]}                   moves the pointer over the element; on a display
                                                   without a window manager the keyboard goes to
                                                   the window under the pointer.
  {"do": "describe", "path": [...]}                answers the element's role, states, actions
                                                   and text.
"""

import json
import sys
import time

import pyatspi
from gi.repository import Atspi


def showing(element):
    try:
        return element.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # the element went away while we looked
        return False


class TooLate(Exception):
    """A search went on past its time."""


def descendants(element, end):
    """The showing elements below `element`, in the tree's order, found before `end`."""
    for index in range(element.childCount):
        if time.monotonic() > end:
            raise TooLate()
        try:
            child = element.getChildAtIndex(index)
        except Exception:
            continue
        if child is None or not showing(child):
            continue
        yield child
        yield from descendants(child, end)


def application(name, wait):
    """The application of that name once it has registered with the accessibility bus's registry."""
    end = time.monotonic() + wait
    desktop = pyatspi.Registry.getDesktop(0)
    # Every answer is asked of the application anew: the interface changes between commands.
    desktop.set_cache_mask(Atspi.Cache.NONE)
    seen = []
    while True:
        try:
            seen = []
            for index in range(desktop.childCount):
                candidate = desktop.getChildAtIndex(index)
                seen.append(candidate.name if candidate is not None else None)
                if candidate is not None and candidate.name == name:
                    return candidate
        except Exception as error:  # the registry or an application answered too late
            seen.append("%s: %s" % (type(error).__name__, error))
        if time.monotonic() > end:
            raise LookupError("no application named %r on the accessibility bus (registered: %s)" % (name, seen))
        time.sleep(0.1)


def named(element, name):
    try:
        return element.name == name
    except Exception:  # it went away, or answered too late
        return False


def first_match(root, path, accept, end):
    """The first element at `path` below `root` that `accept` takes, or None; the search stops
    there, as every element it reads costs a call to the application."""
    scope = [root]
    for name in path[:-1]:
        scope = [e for outer in scope for e in descendants(outer, end) if named(e, name)]
    for outer in scope:
        for element in descendants(outer, end):
            if named(element, path[-1]) and accept(element):
                return element
    return None


def find(root, path, wait, accept=lambda element: True):
    end = time.monotonic() + wait
    while True:
        try:
            match = first_match(root, path, accept, end)
        except Exception:  # the interface changed or answered too late while it was searched
            match = None
        if match is not None:
            return match
        if time.monotonic() > end:
            raise LookupError("nothing named %s is on screen" % " / ".join(repr(n) for n in path))
        time.sleep(0.1)


def action_names(element):
    try:
        actions = element.queryAction()
    except NotImplementedError:
        return []
    return [actions.getName(index) for index in range(actions.nActions)]


def describe(element):
    answer = {
        "role": element.getRoleName(),
        "name": element.name,
        "states": sorted(pyatspi.stateToString(s) for s in element.getState().getStates()),
        "actions": action_names(element),
    }
    try:
        text = element.queryText()
        answer["text"] = text.getText(0, text.characterCount)
    except NotImplementedError:
        pass
    return answer


def run(app, command, patience):
    wait = command.get("wait", 10) * patience
    kind = command["do"]
    if kind == "act":
        action = command["action"]
        element = find(app, command["path"], wait, lambda e: action in action_names(e))
        accepted = element.queryAction().doAction(action_names(element).index(action))
        return {"ok": bool(accepted)} if accepted else {"ok": False, "error": "the application refused " + action}
    if kind == "focus":
        element = find(app, command["path"], wait)
        if element.queryComponent().grabFocus():
            return {"ok": True}
        return {"ok": False, "error": "the element took no focus"}
    if kind == "point":
        extents = find(app, command["path"], wait).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(extents.x + extents.width // 2, extents.y + extents.height // 2, "abs")
        return {"ok": True}
    if kind == "type":
        pyatspi.Registry.generateKeyboardEvent(0, command["text"], pyatspi.KEY_STRING)
        return {"ok": True}
    if kind == "describe":
        return dict(ok=True, **describe(find(app, command["path"], wait)))
    return {"ok": False, "error": "unknown command %r" % kind}


def main():
    name, patience = sys.argv[1], float(sys.argv[2])
    # libatspi gives up on an answer after 0.8 s (15 s while an application starts): a busy
    # application's event loop takes longer than that between two turns.
    Atspi.set_timeout(int(10000 * patience), int(30000 * patience))
    app = application(name, 30 * patience)
    print(json.dumps({"ok": True, "ready": True}), flush=True)
    for line in sys.stdin:
        if not line.strip():
            continue
        try:
            answer = run(app, json.loads(line), patience)
        except Exception as error:  # reported to the test, which goes on or fails as it sees fit
            answer = {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}
        print(json.dumps(answer), flush=True)


if __name__ == "__main__":
    main()
