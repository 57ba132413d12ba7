#!/usr/bin/python3
"""An assistive tool for the tests: reads and drives a running program over AT-SPI.

    atspi_client.py APP WINDOW list
        Prints the window's controls as a JSON list: role, name, states, the description of
        controls that have one, and the value of controls that have one (current, minimum,
        maximum, step).
    atspi_client.py APP WINDOW set NAME VALUE
        Sets the control's value and prints the control as it reads afterwards.
    atspi_client.py APP WINDOW press NAME
        Runs the control's first action.
    atspi_client.py APP WINDOW watch EVENT NAME SECONDS
        Listens for EVENT (an AT-SPI event type such as "focus:") from the control NAME (or
        from any control of the window for "*"), prints "listening" once it does, then prints
        the first such event as JSON, or nothing when none came within SECONDS.
    atspi_client.py APP WINDOW watch-all EVENT NAME SECONDS
        As watch, but prints every such event that came within SECONDS, one JSON line each.

Needs Debian's /usr/bin/python3 with python3-pyatspi. Exits 2 when the program or window is not
found, 3 when the control is not found.
"""

import json
import sys

import pyatspi
from gi.repository import GLib


def find_window(app_name, window_name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != app_name:
            continue
        for window in app:
            if window is not None and window.name == window_name:
                return window
    return None


def controls(window):
    found = []

    def walk(node):
        for child in node:
            if child is None:
                continue
            found.append(child)
            walk(child)

    walk(window)
    return found


def describe(control):
    states = control.getState()
    described = {
        "role": control.getRoleName(),
        "name": control.name,
        "states": sorted(pyatspi.stateToString(state) for state in states.getStates()),
    }
    if control.description:
        described["description"] = control.description
    try:
        value = control.queryValue()
    except NotImplementedError:
        value = None
    if value is not None:
        described["value"] = {
            "current": value.currentValue,
            "minimum": value.minimumValue,
            "maximum": value.maximumValue,
            "step": value.minimumIncrement,
        }
    return described


def control_named(window, name):
    for control in controls(window):
        if control.name == name:
            return control
    sys.exit(3)


def watch(window, event_type, name, seconds, first_only=True):
    loop = GLib.MainLoop()
    seen = []

    def heard(event):
        source = event.source
        if source is None or (name != "*" and source.name != name):
            return
        seen.append({"type": event.type, "source": source.name, "detail": event.detail1})
        if first_only:
            loop.quit()
        else:
            print(json.dumps(seen[-1]), flush=True)

    listener = pyatspi.Registry.registerEventListener(heard, event_type)
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()
    pyatspi.Registry.deregisterEventListener(heard, event_type)
    del listener
    if seen and first_only:
        print(json.dumps(seen[0]), flush=True)


def main(arguments):
    if len(arguments) < 3:
        print(__doc__, file=sys.stderr)
        return 64
    app_name, window_name, command = arguments[0], arguments[1], arguments[2]
    window = find_window(app_name, window_name)
    if window is None:
        return 2
    if command == "list":
        print(json.dumps([describe(control) for control in controls(window)]))
    elif command == "set":
        control = control_named(window, arguments[3])
        control.queryValue().currentValue = float(arguments[4])
        print(json.dumps(describe(control)))
    elif command == "press":
        control_named(window, arguments[3]).queryAction().doAction(0)
    elif command == "watch":
        watch(window, arguments[3], arguments[4], float(arguments[5]))
    elif command == "watch-all":
        watch(window, arguments[3], arguments[4], float(arguments[5]), first_only=False)
    else:
        print(__doc__, file=sys.stderr)
        return 64
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
