#!/usr/bin/env python3
"""A window manager that sits on map requests, to try the program against one.

    stall_wm.py lazy|deaf

lazy: serves a map request only when a later event reaches it, as openbox
3.6 does with a request that went into its private event queue while its
main loop sleeps on the connection; deaf: never maps anything. Both grant
configure requests at once. Prints "ready" once it holds the redirection
of the root window, then one line for every map request and every map.
"""
import ctypes
import sys

SUBSTRUCTURE_NOTIFY = 1 << 19
SUBSTRUCTURE_REDIRECT = 1 << 20
MAP_REQUEST = 20
CONFIGURE_REQUEST = 23


class MapRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class ConfigureRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong),
                ("detail", ctypes.c_int), ("value_mask", ctypes.c_ulong)]


class WindowChanges(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("sibling", ctypes.c_ulong),
                ("stack_mode", ctypes.c_int)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map", MapRequestEvent),
                ("configure", ConfigureRequestEvent), ("pad", ctypes.c_long * 24)]


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else ""
    if mode not in ("lazy", "deaf"):
        sys.exit("usage: stall_wm.py lazy|deaf")
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XConfigureWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint,
                                   ctypes.POINTER(WindowChanges)]
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit("stall_wm: cannot open the display")
    x.XSelectInput(d, x.XDefaultRootWindow(d), SUBSTRUCTURE_REDIRECT | SUBSTRUCTURE_NOTIFY)
    x.XSync(d, 0)  # another window manager would end this one here
    print("ready", flush=True)
    held = []
    e = Event()
    while True:
        x.XNextEvent(d, ctypes.byref(e))
        for w in held:  # woken by this event
            x.XMapWindow(d, w)
            print("map 0x%x" % w, flush=True)
        held = []
        if e.type == MAP_REQUEST:
            print("map request 0x%x" % e.map.window, flush=True)
            if mode == "lazy":
                held.append(e.map.window)
        elif e.type == CONFIGURE_REQUEST:
            c = e.configure
            changes = WindowChanges(c.x, c.y, c.width, c.height, c.border_width, c.above,
                                    c.detail)
            x.XConfigureWindow(d, c.window, c.value_mask & 0x7F, ctypes.byref(changes))
        x.XFlush(d)


main()
