#!/usr/bin/env python3
"""Writes the 61 toolbar pictures of the map commands as PNG files beside this script.

    spatial/commands/bitmaps/make_bitmaps.py

Each picture is a rounded tile in its group's colour with a two-letter mark; the build
embeds the files (embed_bitmaps.cmake). Run again after changing a mark or a colour.
"""
import os
import struct
import zlib

# 3x5 glyphs, rows top to bottom, "#" set.
FONT = {
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", ".##"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
    "G": [".##", "#..", "#.#", "#.#", ".##"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "L": ["#..", "#..", "#..", "#..", "###"],
    "M": ["#.#", "###", "###", "#.#", "#.#"], "N": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."], "P": ["##.", "#.#", "##.", "#..", "#.."],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"], "S": [".##", "#..", ".#.", "..#", "##."],
    "T": ["###", ".#.", ".#.", ".#.", ".#."], "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "W": ["#.#", "#.#", "###", "###", "#.#"], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."], "Z": ["###", "..#", ".#.", "#..", "###"],
    "+": ["...", ".#.", "###", ".#.", "..."], "-": ["...", "...", "###", "...", "..."],
    "0": ["###", "#.#", "#.#", "#.#", "###"], "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"], "Q": [".#.", "#.#", "#.#", ".#.", "..#"],
}

GROUPS = {  # tile colour, RGB
    "session": (40, 90, 170), "view": (30, 130, 70), "edit": (200, 110, 20),
    "mode": (170, 40, 40), "algo": (110, 50, 150), "document": (20, 120, 130),
}

# bitmap id: (mark, group); sizes follow the toolbar's own rules below.
MARKS = {
    101: ("OS", "session"), 102: ("SS", "session"), 103: ("CS", "session"), 104: ("PR", "view"),
    105: ("RM", "edit"), 106: ("CP", "view"), 107: ("Z+", "mode"), 108: ("Z-", "mode"),
    109: ("FA", "view"), 110: ("FS", "view"), 111: ("PA", "mode"), 112: ("RP", "view"),
    113: ("SE", "mode"), 114: ("ST", "view"), 115: ("SM", "view"), 116: ("SV", "view"),
    117: ("AH", "edit"), 118: ("AV", "edit"), 119: ("S+", "edit"), 120: ("S-", "edit"),
    121: ("T+", "edit"), 122: ("T-", "edit"), 123: ("EM", "mode"), 124: ("DG", "mode"),
    125: ("OD", "view"), 126: ("NV", "view"), 127: ("RD", "document"), 128: ("SD", "document"),
    129: ("TH", "view"), 130: ("TV", "view"), 131: ("TC", "view"), 132: ("LG", "view"),
    133: ("CH", "edit"), 134: ("CO", "edit"), 135: ("EX", "edit"), 136: ("EA", "edit"),
    137: ("BP", "edit"), 138: ("RL", "edit"), 139: ("LO", "algo"), 140: ("SP", "algo"),
    141: ("CN", "algo"), 142: ("OR", "algo"), 143: ("HI", "algo"), 144: ("BB", "algo"),
    145: ("GR", "algo"), 146: ("SN", "algo"), 147: ("PM", "algo"), 148: ("RE", "algo"),
    149: ("RT", "algo"), 150: ("GS", "document"), 151: ("GT", "document"),
    152: ("L+", "mode"), 153: ("L-", "mode"), 154: ("N0", "edit"), 155: ("MY", "edit"),
    156: ("MX", "edit"), 157: ("XY", "edit"), 158: ("DD", "document"), 159: ("ML", "mode"),
    160: ("SW", "session"), 161: ("EX", "document"),
}


def size_of(bitmap_id):
    if bitmap_id in (115, 116, 129, 130, 131, 137, 160):
        return 16, 15
    if bitmap_id == 161:
        return 20, 13
    return 16, 16


def png(width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def picture(bitmap_id):
    mark, group = MARKS[bitmap_id]
    width, height = size_of(bitmap_id)
    r, g, b = GROUPS[group]
    clear = (0, 0, 0, 0)
    pixels = [[clear] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            corner = (x in (0, width - 1)) and (y in (0, height - 1))
            if not corner:
                edge = x in (0, width - 1) or y in (0, height - 1)
                shade = 0.7 if edge else 1.0
                pixels[y][x] = (int(r * shade), int(g * shade), int(b * shade), 255)
    left = (width - 7) // 2
    top = (height - 5) // 2
    for n, letter in enumerate(mark):
        for dy, row in enumerate(FONT[letter]):
            for dx, cell in enumerate(row):
                if cell == "#":
                    pixels[top + dy][left + n * 4 + dx] = (255, 255, 255, 255)
    return png(width, height, pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for bitmap_id in MARKS:
        with open(os.path.join(here, "bitmap%d.png" % bitmap_id), "wb") as f:
            f.write(picture(bitmap_id))


if __name__ == "__main__":
    main()
