#!/usr/bin/env python3
"""A test implementation of the screen-cast and remote-desktop portal backends for a headless
mutter: it answers every request at once, with no dialog, and forwards each session to mutter's
own org.gnome.Mutter.ScreenCast and org.gnome.Mutter.RemoteDesktop interfaces. Only the test
desktop (scripts/lib-mutter.sh) runs it; the program itself speaks only to the public portal.

The answer to Start is "allow" unless TAVRIN_TEST_PORTAL_ANSWER says "refuse" (response 1, the
user cancelled the dialog), "fail" (response 2) or "screen-only" (allowed, with the pointer's
control unticked). A test changes it while running through the
control interface: SetAnswer("refuse") on org.tavrin.TestPortal at /org/tavrin/TestPortal, same
bus name as the portal backend. StopSharing() there ends every session from the desktop's side,
as the user's "stop sharing" would. Every request it answers is printed on stdout for the log."""

import os
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUS_NAME = "org.freedesktop.impl.portal.desktop.tavrintest"
OBJECT_PATH = "/org/freedesktop/portal/desktop"

IMPL_XML = """
<node>
  <interface name="org.freedesktop.impl.portal.ScreenCast">
    <method name="CreateSession">
      <arg type="o" direction="in"/><arg type="o" direction="in"/><arg type="s" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="u" direction="out"/><arg type="a{sv}" direction="out"/>
    </method>
    <method name="SelectSources">
      <arg type="o" direction="in"/><arg type="o" direction="in"/><arg type="s" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="u" direction="out"/><arg type="a{sv}" direction="out"/>
    </method>
    <method name="Start">
      <arg type="o" direction="in"/><arg type="o" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="u" direction="out"/><arg type="a{sv}" direction="out"/>
    </method>
    <property name="AvailableSourceTypes" type="u" access="read"/>
    <property name="AvailableCursorModes" type="u" access="read"/>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.impl.portal.RemoteDesktop">
    <method name="CreateSession">
      <arg type="o" direction="in"/><arg type="o" direction="in"/><arg type="s" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="u" direction="out"/><arg type="a{sv}" direction="out"/>
    </method>
    <method name="SelectDevices">
      <arg type="o" direction="in"/><arg type="o" direction="in"/><arg type="s" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="u" direction="out"/><arg type="a{sv}" direction="out"/>
    </method>
    <method name="Start">
      <arg type="o" direction="in"/><arg type="o" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="u" direction="out"/><arg type="a{sv}" direction="out"/>
    </method>
    <method name="NotifyPointerMotion">
      <arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="d" direction="in"/><arg type="d" direction="in"/>
    </method>
    <method name="NotifyPointerMotionAbsolute">
      <arg type="o" direction="in"/><arg type="a{sv}" direction="in"/><arg type="u" direction="in"/>
      <arg type="d" direction="in"/><arg type="d" direction="in"/>
    </method>
    <method name="NotifyPointerButton">
      <arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="i" direction="in"/><arg type="u" direction="in"/>
    </method>
    <method name="NotifyPointerAxis">
      <arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="d" direction="in"/><arg type="d" direction="in"/>
    </method>
    <method name="NotifyPointerAxisDiscrete">
      <arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="u" direction="in"/><arg type="i" direction="in"/>
    </method>
    <property name="AvailableDeviceTypes" type="u" access="read"/>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""

HANDLE_XML = """
<node>
  <interface name="org.freedesktop.impl.portal.Request"><method name="Close"/></interface>
  <interface name="org.freedesktop.impl.portal.Session">
    <method name="Close"/><signal name="Closed"/>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""

CONTROL_XML = """
<node>
  <interface name="org.tavrin.TestPortal">
    <method name="SetAnswer"><arg type="s" name="answer" direction="in"/></method>
    <method name="StopSharing"/>
  </interface>
</node>
"""

# Portal cursor modes (hidden 1, embedded 2, metadata 4) as mutter's (hidden 0, embedded 1,
# metadata 2).
CURSOR_MODES = {1: 0, 2: 1, 4: 2}
SOURCE_MONITOR = 1
DEVICE_POINTER = 2
ANSWERS = {"allow": 0, "refuse": 1, "fail": 2, "screen-only": 0}

answer = os.environ.get("TAVRIN_TEST_PORTAL_ANSWER", "allow")
bus = None
impl_info = Gio.DBusNodeInfo.new_for_xml(IMPL_XML)
handle_info = Gio.DBusNodeInfo.new_for_xml(HANDLE_XML)
control_info = Gio.DBusNodeInfo.new_for_xml(CONTROL_XML)


def say(*words):
    """One line of the log, stamped with the wall clock in milliseconds (the page's clock too)."""
    print("%.3f" % (time.time() * 1000), *words, flush=True)


def mutter_call(name, path, interface, method, args=None, reply=None):
    """A synchronous call to mutter; it answers at once, so blocking the loop is harmless."""
    return bus.call_sync(name, path, interface, method, args,
                         GLib.VariantType.new(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 10000, None)


class Session:
    """One portal session and the mutter sessions behind it."""

    def __init__(self, handle):
        self.handle = handle
        self.remote = None          # mutter RemoteDesktop session path
        self.cursor_mode = 1
        self.registrations = []
        self.streams = []           # (mutter stream path, node id)

    def stop_from_desktop(self):
        """Ends the session as the desktop would: mutter stops, the portal hears Closed."""
        handle = self.handle
        self.close()
        bus.emit_signal(None, handle, "org.freedesktop.impl.portal.Session", "Closed", None)

    def close(self):
        if self.remote:
            try:
                mutter_call("org.gnome.Mutter.RemoteDesktop", self.remote,
                            "org.gnome.Mutter.RemoteDesktop.Session", "Stop")
            except GLib.Error as error:
                say("stop:", error.message)
            self.remote = None
        for reg in self.registrations:
            bus.unregister_object(reg)
        self.registrations = []
        sessions.pop(self.handle, None)


sessions = {}


def export_handle(path, interface_name, on_close):
    def call(_conn, _sender, _path, _iface, method, _params, invocation):
        if method == "Close":
            on_close()
        invocation.return_value(None)

    def get_property(*_args):
        return GLib.Variant("u", 1)

    iface = handle_info.lookup_interface(interface_name)
    return bus.register_object(path, iface, call, get_property, None)


def create_session(session_handle, with_remote):
    session = Session(session_handle)
    sessions[session_handle] = session
    session.registrations.append(
        export_handle(session_handle, "org.freedesktop.impl.portal.Session", session.close))
    if with_remote:
        (session.remote,) = mutter_call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                                        "org.gnome.Mutter.RemoteDesktop", "CreateSession",
                                        None, "(o)").unpack()
    return session


def start(session, invocation):
    """Records the primary monitor through mutter, starts the session and answers with the stream
    once mutter has made its PipeWire node."""
    if session.remote:
        session_id = mutter_call("org.gnome.Mutter.RemoteDesktop", session.remote,
                                 "org.freedesktop.DBus.Properties", "Get",
                                 GLib.Variant("(ss)", ("org.gnome.Mutter.RemoteDesktop.Session", "SessionId")),
                                 "(v)").unpack()[0]
        properties = {"remote-desktop-session-id": GLib.Variant("s", session_id)}
    else:
        properties = {}
    (cast,) = mutter_call("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
                          "org.gnome.Mutter.ScreenCast", "CreateSession",
                          GLib.Variant("(a{sv})", (properties,)), "(o)").unpack()
    record = {"cursor-mode": GLib.Variant("u", CURSOR_MODES.get(session.cursor_mode, 0))}
    (stream,) = mutter_call("org.gnome.Mutter.ScreenCast", cast, "org.gnome.Mutter.ScreenCast.Session",
                            "RecordMonitor", GLib.Variant("(sa{sv})", ("", record)), "(o)").unpack()

    def added(_conn, _sender, _path, _iface, _signal, params, subscription):
        bus.signal_unsubscribe(subscription[0])
        (node,) = params.unpack()
        parameters = mutter_call("org.gnome.Mutter.ScreenCast", stream, "org.freedesktop.DBus.Properties",
                                 "Get", GLib.Variant("(ss)", ("org.gnome.Mutter.ScreenCast.Stream", "Parameters")),
                                 "(v)").unpack()[0]
        stream_props = {"source_type": GLib.Variant("u", SOURCE_MONITOR)}
        for key in ("position", "size"):
            if key in parameters:
                stream_props[key] = GLib.Variant("(ii)", tuple(parameters[key]))
        session.streams.append((stream, node))
        results = {"streams": GLib.Variant("a(ua{sv})", [(node, stream_props)])}
        if session.remote:
            results["devices"] = GLib.Variant("u", 0 if answer == "screen-only" else DEVICE_POINTER)
        say("start: node", node, "parameters", parameters)
        invocation.return_value(GLib.Variant("(ua{sv})", (0, results)))

    subscription = [0]
    subscription[0] = bus.signal_subscribe("org.gnome.Mutter.ScreenCast", "org.gnome.Mutter.ScreenCast.Stream",
                                           "PipeWireStreamAdded", stream, None, Gio.DBusSignalFlags.NONE,
                                           added, subscription)
    if session.remote:
        mutter_call("org.gnome.Mutter.RemoteDesktop", session.remote, "org.gnome.Mutter.RemoteDesktop.Session",
                    "Start")
    else:
        mutter_call("org.gnome.Mutter.ScreenCast", cast, "org.gnome.Mutter.ScreenCast.Session", "Start")


def impl_call(_conn, _sender, _path, interface, method, params, invocation):
    args = params.unpack()
    remote = interface.endswith("RemoteDesktop")
    say(interface.rsplit(".", 1)[-1] + "." + method, args[1] if len(args) > 1 else "")
    try:
        if method == "CreateSession":
            handle, session_handle = args[0], args[1]
            if session_handle not in sessions:
                create_session(session_handle, remote)
            invocation.return_value(GLib.Variant("(ua{sv})", (0, {})))
        elif method == "SelectSources":
            session = sessions[args[1]]
            session.cursor_mode = args[3].get("cursor_mode", 1)
            invocation.return_value(GLib.Variant("(ua{sv})", (0, {})))
        elif method == "SelectDevices":
            invocation.return_value(GLib.Variant("(ua{sv})", (0, {})))
        elif method == "Start":
            session = sessions[args[1]]
            code = ANSWERS.get(answer, 0)
            if code != 0:
                say("start: answering", code)
                invocation.return_value(GLib.Variant("(ua{sv})", (code, {})))
                return
            # A screen cast Start on a remote-desktop session never comes: the portal starts
            # such a session through RemoteDesktop.Start alone.
            start(session, invocation)
        elif method == "NotifyPointerMotionAbsolute":
            session = sessions[args[0]]
            stream = next(path for path, node in session.streams if node == args[2])
            mutter_call("org.gnome.Mutter.RemoteDesktop", session.remote, "org.gnome.Mutter.RemoteDesktop.Session",
                        "NotifyPointerMotionAbsolute", GLib.Variant("(sdd)", (stream, args[3], args[4])))
            invocation.return_value(None)
        elif method == "NotifyPointerMotion":
            session = sessions[args[0]]
            mutter_call("org.gnome.Mutter.RemoteDesktop", session.remote, "org.gnome.Mutter.RemoteDesktop.Session",
                        "NotifyPointerMotionRelative", GLib.Variant("(dd)", (args[2], args[3])))
            invocation.return_value(None)
        elif method == "NotifyPointerButton":
            session = sessions[args[0]]
            mutter_call("org.gnome.Mutter.RemoteDesktop", session.remote, "org.gnome.Mutter.RemoteDesktop.Session",
                        "NotifyPointerButton", GLib.Variant("(ib)", (args[2], args[3] != 0)))
            invocation.return_value(None)
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.NotSupported", method + " is not offered")
    except (GLib.Error, KeyError, StopIteration) as error:
        say("error:", method, error)
        invocation.return_dbus_error("org.freedesktop.DBus.Error.Failed", str(error))


def impl_property(_conn, _sender, _path, interface, name):
    if interface.endswith("ScreenCast"):
        values = {"AvailableSourceTypes": SOURCE_MONITOR, "AvailableCursorModes": 1 | 2 | 4, "version": 4}
    else:
        values = {"AvailableDeviceTypes": DEVICE_POINTER, "version": 1}
    return GLib.Variant("u", values[name])


def control_call(_conn, _sender, _path, _iface, method, params, invocation):
    global answer
    if method == "SetAnswer":
        (value,) = params.unpack()
        if value not in ANSWERS:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.InvalidArgs", "allow, refuse, fail or screen-only")
            return
        answer = value
        say("answer:", answer)
    elif method == "StopSharing":
        for session in list(sessions.values()):
            say("stop sharing:", session.handle)
            session.stop_from_desktop()
    invocation.return_value(None)


def on_bus(connection, _name):
    global bus
    bus = connection
    for iface in impl_info.interfaces:
        connection.register_object(OBJECT_PATH, iface, impl_call, impl_property, None)
    connection.register_object("/org/tavrin/TestPortal", control_info.interfaces[0], control_call, None, None)


def main():
    loop = GLib.MainLoop()
    Gio.bus_own_name(Gio.BusType.SESSION, BUS_NAME, Gio.BusNameOwnerFlags.NONE, on_bus,
                     lambda *_: say("ready"), lambda *_: (say("lost the bus name"), loop.quit()))
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
