#!/usr/bin/python3
# A native Wayland window for the desktop tests: an ordinary GTK window with the app id given
# (default "dovu-native"). Prints "shown" once the compositor has shown it. SIGUSR1 makes it
# full screen, SIGUSR2 ends that.
import signal
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

GLib.set_prgname(sys.argv[1] if len(sys.argv) > 1 else "dovu-native")
window = Gtk.Window(title="native window")
window.set_default_size(640, 400)
window.connect("destroy", Gtk.main_quit)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, lambda: window.fullscreen() or True)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, lambda: window.unfullscreen() or True)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: Gtk.main_quit() or False)
window.connect("map-event", lambda *_: print("shown", flush=True))
window.show_all()
Gtk.main()
