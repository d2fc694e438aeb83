#!/usr/bin/env python3
"""Stores a screen-cast restore token for one window in the permission store, as KDE's portal
backend stores it when its chooser's user allows restoring: table "screencast", the token as the
id, permission "yes" for unsandboxed programs (app id ""), and the restore data
("KDE", 1, <payload>), the payload a Qt data stream of the map {outputs: [], windows: [UUID]}.
Only the KDE test desktop (scripts/lib-kwin.sh) uses it, where the chooser cannot show.

    kde_restore_data.py TOKEN WINDOW_UUID

Exits 0 once stored; 1 with the reason on stderr otherwise."""

import struct
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# Qt 5 meta-type ids, as a data stream writes them before a variant's value.
QVARIANTLIST = 9
QSTRING = 10
QSTRINGLIST = 11


def qstring(text):
    data = text.encode("utf-16-be")
    return struct.pack(">I", len(data)) + data


def qvariant(type_id, body):
    # Type id, then the null flag (streams since Qt 4.2 carry it), then the value.
    return struct.pack(">IB", type_id, 0) + body


def payload(window_uuid):
    outputs = qvariant(QVARIANTLIST, struct.pack(">I", 0))
    windows = qvariant(QSTRINGLIST, struct.pack(">I", 1) + qstring(window_uuid))
    # A map is its size, then its pairs from the last key to the first.
    return struct.pack(">I", 2) + qstring("windows") + windows + qstring("outputs") + outputs


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 1
    token, window = sys.argv[1], sys.argv[2]
    restore_data = GLib.Variant("(suv)", ("KDE", 1, GLib.Variant("ay", payload(window))))
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        bus.call_sync("org.freedesktop.impl.portal.PermissionStore", "/org/freedesktop/impl/portal/PermissionStore",
                      "org.freedesktop.impl.portal.PermissionStore", "Set",
                      GLib.Variant("(sbsa{sas}v)", ("screencast", True, token, {"": ["yes"]}, restore_data)),
                      None, Gio.DBusCallFlags.NONE, 10000, None)
    except GLib.Error as error:
        print("the permission store refused the token: %s" % error.message, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
