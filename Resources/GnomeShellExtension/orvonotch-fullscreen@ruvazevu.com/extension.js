/* exported init */
// Tells DovuNotch, over the session bus, which monitors show a full-screen window, and while it
// asks, whether the pointer is over one of its windows: only the Shell knows that of native
// Wayland windows and of the pointer over them.
const { Gio, GLib, Meta } = imports.gi;
const Main = imports.ui.main;

const objectPath = '/com/ruvazevu/orvonotch/FullScreenState';
const interfaceName = 'com.ruvazevu.orvonotch.FullScreenState';
const interfaceXml = `<node>
  <interface name="${interfaceName}">
    <method name="Monitors">
      <arg type="a(iiiib)" direction="out" name="monitors"/>
    </method>
    <signal name="Changed">
      <arg type="s" name="reason"/>
      <arg type="a(iiiib)" name="monitors"/>
    </signal>
    <method name="FollowPointer">
      <arg type="u" direction="in" name="window"/>
    </method>
    <method name="StopFollowingPointer"/>
    <signal name="PointerCrossed">
      <arg type="b" name="over"/>
    </signal>
  </interface>
</node>`;

class FullScreenState {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(interfaceXml, this);
        this._object.export(Gio.DBus.session, objectPath);
        const display = global.display;
        const workspaces = global.workspace_manager;
        this._connections = [
            [display, display.connect('in-fullscreen-changed', () => this._tell('windows'))],
            [display, display.connect('notify::focus-window', () => this._tell('active'))],
            [workspaces, workspaces.connect('active-workspace-changed', () => this._tell('workspace'))],
            [Main.layoutManager, Main.layoutManager.connect('monitors-changed', () => this._tell('windows'))],
        ];
    }

    disable() {
        this._stopFollowingPointer();
        for (const [source, id] of this._connections)
            source.disconnect(id);
        this._connections = [];
        this._object.unexport();
        this._object = null;
    }

    // Each monitor's frame in the Shell's layout and whether it shows a full-screen window.
    Monitors() {
        const display = global.display;
        const monitors = [];
        for (let index = 0; index < display.get_n_monitors(); index++) {
            const frame = display.get_monitor_geometry(index);
            monitors.push([frame.x, frame.y, frame.width, frame.height, display.get_monitor_in_fullscreen(index)]);
        }
        return monitors;
    }

    // Until it stops, or leaves the bus: tells the caller alone when the pointer comes onto its X
    // window `window` or leaves it, first where it is now. One caller at a time.
    FollowPointerAsync([window], invocation) {
        this._stopFollowingPointer();
        invocation.return_value(null);
        const description = `0x${window.toString(16)}`;
        const watched = global.display.list_all_windows().find(
            candidate => candidate.get_description().split(' ')[0] === description);
        if (!watched)
            return;
        const follower = invocation.get_sender();
        const tracker = Meta.CursorTracker.get_for_display(global.display);
        let over = null;
        const tell = () => {
            const [x, y] = global.get_pointer();
            const frame = watched.get_frame_rect();
            const now = x >= frame.x && x < frame.x + frame.width && y >= frame.y && y < frame.y + frame.height;
            if (now === over)
                return;
            over = now;
            Gio.DBus.session.emit_signal(follower, objectPath, interfaceName, 'PointerCrossed',
                new GLib.Variant('(b)', [now]));
        };
        this._follower = follower;
        this._following = [
            [tracker, tracker.connect('position-invalidated', tell)],
            [watched, watched.connect('position-changed', tell)],
            [watched, watched.connect('size-changed', tell)],
            [watched, watched.connect('unmanaged', () => this._stopFollowingPointer())],
        ];
        this._followerWatch = Gio.bus_watch_name_on_connection(Gio.DBus.session, follower,
            Gio.BusNameWatcherFlags.NONE, null, () => this._stopFollowingPointer());
        tell();
    }

    StopFollowingPointerAsync(parameters, invocation) {
        if (invocation.get_sender() === this._follower)
            this._stopFollowingPointer();
        invocation.return_value(null);
    }

    _stopFollowingPointer() {
        for (const [source, id] of this._following ?? [])
            source.disconnect(id);
        this._following = [];
        if (this._followerWatch)
            Gio.bus_unwatch_name(this._followerWatch);
        this._followerWatch = 0;
        this._follower = null;
    }

    _tell(reason) {
        this._object.emit_signal('Changed', new GLib.Variant('(sa(iiiib))', [reason, this.Monitors()]));
    }
}

function init() {
    return new FullScreenState();
}
