#!/usr/bin/env python3
"""Makes the README's picture: autoplay screenshots shrunk and set side by side.

usage: readme_screenshot.py OUT.png SHOT.png... (8-bit RGBA or RGB PNGs of one size, as
`velorine autoplay` writes them). Standard library only.
"""
import struct
import sys
import zlib

SHRINK = 3  # each screenshot at a third of its size
GAP = 8     # pixels between two screenshots
GAP_COLOUR = (255, 255, 255)


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            corner = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def shrink(width, height, channels, rows):
    w, h = width // SHRINK, height // SHRINK
    out = []
    for y in range(h):
        line = bytearray()
        for x in range(w):
            for c in range(3):
                total = 0
                for dy in range(SHRINK):
                    row = rows[y * SHRINK + dy]
                    for dx in range(SHRINK):
                        total += row[(x * SHRINK + dx) * channels + c]
                line.append(total // (SHRINK * SHRINK))
        out.append(line)
    return w, h, out


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    shots = [shrink(*read_png(p)) for p in argv[2:]]
    w, h = shots[0][0], shots[0][1]
    if any((s[0], s[1]) != (w, h) for s in shots):
        sys.exit("the screenshots differ in size")
    gap = bytes(GAP_COLOUR) * GAP
    rows = [gap.join(bytes(s[2][y]) for s in shots) for y in range(h)]
    write_png(argv[1], w * len(shots) + GAP * (len(shots) - 1), h, rows)


if __name__ == "__main__":
    main(sys.argv)
