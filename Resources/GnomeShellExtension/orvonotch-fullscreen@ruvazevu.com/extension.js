/* exported init */
// Tells DovuNotch, over the session bus, which monitors show a full-screen window: only the
// Shell knows that of native Wayland windows.
const { Gio, GLib } = imports.gi;
const Main = imports.ui.main;

const objectPath = '/com/ruvazevu/orvonotch/FullScreenState';
const interfaceXml = `<node>
  <interface name="com.ruvazevu.orvonotch.FullScreenState">
    <method name="Monitors">
      <arg type="a(iiiib)" direction="out" name="monitors"/>
    </method>
    <signal name="Changed">
      <arg type="s" name="reason"/>
      <arg type="a(iiiib)" name="monitors"/>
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

    _tell(reason) {
        this._object.emit_signal('Changed', new GLib.Variant('(sa(iiiib))', [reason, this.Monitors()]));
    }
}

function init() {
    return new FullScreenState();
}
