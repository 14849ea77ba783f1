#!/usr/bin/env python3
"""Reads the pixels of a window (or the whole screen) on the X display, as a person sees them.

Usage: xshot.py WINDOW|root png FILE            the picture as a PNG
       xshot.py WINDOW|root count R G B [TOL [X Y W H]]
                                                how many pixels lie within TOL of the colour
                                                (in the rectangle of the window, if given)
       xshot.py WINDOW|root colours [X Y W H]   how many distinct colours the picture has
       xshot.py WINDOW|root box R G B TOL MIN [X Y W H]
                                                the smallest rectangle holding the pixels near
                                                the colour on rows holding at least MIN of them
                                                (in the rectangle, if given), as "left top right
                                                bottom" (none: "")
WINDOW is a decimal window id (xdotool's); the picture is what the screen shows there.
"""
import ctypes
import struct
import sys
import zlib

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                      ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_ulong)]


class Attributes(ctypes.Structure):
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


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def grab(which):
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    root = x11.XDefaultRootWindow(display)
    window = root if which == "root" else int(which)
    attributes = Attributes()
    if not x11.XGetWindowAttributes(ctypes.c_void_p(display), ctypes.c_ulong(window),
                                    ctypes.byref(attributes)):
        sys.exit("no such window")
    # The screen's pixels over the window: what a person sees, other windows over it included.
    x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                              ctypes.byref(child))
    pointer = x11.XGetImage(display, root, x.value, y.value, attributes.width,
                            attributes.height, ctypes.c_ulong(0xFFFFFFFF), 2)
    if not pointer:
        sys.exit("the screen could not be read there")
    image = ctypes.cast(pointer, ctypes.POINTER(Image)).contents
    if image.bits_per_pixel != 32:
        sys.exit("unexpected depth %d" % image.bits_per_pixel)
    stride = image.bytes_per_line
    raw = ctypes.string_at(image.data, stride * image.height)
    rows = []
    for row in range(image.height):
        line = raw[row * stride:row * stride + image.width * 4]
        # Little-endian 0x00RRGGBB pixels: bytes B, G, R, pad.
        rgb = bytearray(image.width * 3)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows.append(bytes(rgb))
    return image.width, image.height, rows


def write_png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip())
    width, height, rows = grab(sys.argv[1])
    what = sys.argv[2]
    if what == "png":
        write_png(sys.argv[3], width, height, rows)
    elif what == "count":
        r, g, b = (int(v) for v in sys.argv[3:6])
        tolerance = int(sys.argv[6]) if len(sys.argv) > 6 else 0
        left, top, w, h = 0, 0, width, height
        if len(sys.argv) > 10:
            left, top, w, h = (int(v) for v in sys.argv[7:11])
        # Each channel's bytes map to 1 within the tolerance, else 0; a pixel counts when all
        # three do: the three maps as big numbers, and-ed, have one bit a counted pixel.
        def table(value):
            return bytes(1 if abs(v - value) <= tolerance else 0 for v in range(256))
        region = b"".join(row[left * 3:min(left + w, width) * 3] for row in rows[top:top + h])
        red = int.from_bytes(region[0::3].translate(table(r)), "big")
        green = int.from_bytes(region[1::3].translate(table(g)), "big")
        blue = int.from_bytes(region[2::3].translate(table(b)), "big")
        count = bin(red & green & blue).count("1")
        print(count)
    elif what == "colours":
        left, top, w, h = 0, 0, width, height
        if len(sys.argv) > 6:
            left, top, w, h = (int(v) for v in sys.argv[3:7])
        seen = set()
        for row in rows[top:top + h]:
            for i in range(left * 3, min(left + w, width) * 3, 3):
                seen.add(row[i:i + 3])
        print(len(seen))
    elif what == "box":
        r, g, b = (int(v) for v in sys.argv[3:6])
        tolerance, least = int(sys.argv[6]), int(sys.argv[7])
        def table(value):
            return bytes(1 if abs(v - value) <= tolerance else 0 for v in range(256))
        tables = (table(r), table(g), table(b))
        left, top, w, h = 0, 0, width, height
        if len(sys.argv) > 11:
            left, top, w, h = (int(v) for v in sys.argv[8:12])
        right = min(left + w, width)
        xs, ys = [], []
        for y in range(top, min(top + h, height)):
            row = rows[y][left * 3:right * 3]
            # As for count: a row's pixels near the colour are the one bits of the and-ed maps,
            # the first pixel the highest byte.
            hits = [int.from_bytes(row[c::3].translate(tables[c]), "big") for c in range(3)]
            hit = hits[0] & hits[1] & hits[2]
            if hit and bin(hit).count("1") >= least:
                xs += [right - 1 - (hit.bit_length() - 1) // 8,
                       right - 1 - ((hit & -hit).bit_length() - 1) // 8]
                ys.append(y)
        print("%d %d %d %d" % (min(xs), ys[0], max(xs), ys[-1]) if ys else "")
    else:
        sys.exit(__doc__.strip())


main()
