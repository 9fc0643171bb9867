#!/usr/bin/env python3
"""A panel along the bottom of the screen, as a desktop's task bar is.

    dock.py HEIGHT

A window of the screen's width and HEIGHT rows at its bottom, filled with
magenta (255, 0, 255), of EWMH's type _NET_WM_WINDOW_TYPE_DOCK and reserving
its rows with _NET_WM_STRUT and _NET_WM_STRUT_PARTIAL, as panels do. Prints
"ready" once the window is viewable, then stays until killed.
"""
import ctypes
import sys
import time

XA_ATOM = 4
XA_CARDINAL = 6
PROP_MODE_REPLACE = 0
IS_VIEWABLE = 2
US_POSITION, US_SIZE, P_POSITION, P_SIZE = 1, 2, 4, 8


class SizeHints(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_long)] + [
        (name, ctypes.c_int) for name in (
            "x", "y", "width", "height", "min_width", "min_height", "max_width", "max_height",
            "width_inc", "height_inc", "min_aspect_x", "min_aspect_y", "max_aspect_x",
            "max_aspect_y", "base_width", "base_height", "win_gravity")]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


def main():
    if len(sys.argv) != 2 or not sys.argv[1].isdigit() or int(sys.argv[1]) < 1:
        sys.exit("usage: dock.py HEIGHT")
    height = int(sys.argv[1])
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                      ctypes.c_ulong, ctypes.c_ulong]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                  ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_void_p,
                                  ctypes.c_int]
    x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSetWMNormalHints.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(SizeHints)]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                       ctypes.POINTER(WindowAttributes)]
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit("dock: cannot open the display")
    screen = x.XDefaultScreen(d)
    sw, sh = x.XDisplayWidth(d, screen), x.XDisplayHeight(d, screen)
    w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, sh - height, sw, height, 0,
                              0, 0xFF00FF)
    x.XStoreName(d, w, b"kv-dock")
    # Placed by its own choice: a window manager places other windows itself.
    hints = SizeHints(flags=US_POSITION | US_SIZE | P_POSITION | P_SIZE, x=0, y=sh - height,
                      width=sw, height=height)
    x.XSetWMNormalHints(d, w, ctypes.byref(hints))

    def atom(name):
        return x.XInternAtom(d, name, 0)

    def cardinals(name, values, kind=XA_CARDINAL):
        data = (ctypes.c_ulong * len(values))(*values)
        x.XChangeProperty(d, w, atom(name), kind, 32, PROP_MODE_REPLACE, data, len(values))

    cardinals(b"_NET_WM_WINDOW_TYPE", [atom(b"_NET_WM_WINDOW_TYPE_DOCK")], XA_ATOM)
    cardinals(b"_NET_WM_STRUT", [0, 0, 0, height])
    # left, right, top, bottom, then the start and end of each edge's band.
    cardinals(b"_NET_WM_STRUT_PARTIAL", [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, sw - 1])
    x.XMapWindow(d, w)
    attributes = WindowAttributes()
    for i in range(1000):
        x.XSync(d, 0)
        x.XGetWindowAttributes(d, w, ctypes.byref(attributes))
        if attributes.map_state == IS_VIEWABLE:
            break
        # openbox may sit on a map request until some further event reaches
        # it (as the program's own show works around): ask again.
        if i % 25 == 24:
            x.XMapWindow(d, w)
        time.sleep(0.01)
    else:
        sys.exit("dock: the window manager did not map the dock")
    print("ready", flush=True)
    while True:
        time.sleep(3600)


main()
