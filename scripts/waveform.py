#!/usr/bin/env python3
"""Draws the waveform of an audio file as a PNG: per pixel column the lowest and highest
sample of the left (upper half) and right (lower half) channel, with a centre line.

Usage: waveform.py AUDIO PNG [WIDTH HEIGHT]
"""

import array
import struct
import subprocess
import sys
import zlib


def samples(path):
    raw = subprocess.run(["sox", path, "-t", "f32", "-c", "2", "-"], check=True,
                         stdout=subprocess.PIPE).stdout
    data = array.array("f")
    data.frombytes(raw)
    return data[0::2], data[1::2]


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main(audio, png, width=1200, height=400):
    channels = samples(audio)
    rows = [bytearray(b"\x20\x20\x24" * width) for _ in range(height)]
    half = height // 2
    for c, channel in enumerate(channels):
        top, mid = c * half, c * half + half // 2
        n = len(channel)
        for x in range(width):
            lo_i, hi_i = n * x // width, max(n * (x + 1) // width, n * x // width + 1)
            part = channel[lo_i:hi_i] or [0.0]
            lo, hi = min(part), max(part)
            y0 = mid - int(hi * (half // 2 - 2))
            y1 = mid - int(lo * (half // 2 - 2))
            for y in range(max(top, y0), min(top + half, y1 + 1)):
                rows[y][3 * x:3 * x + 3] = b"\xd6\xae\x5b"
            rows[mid][3 * x:3 * x + 3] = b"\x60\x60\x66"
    # The middle of the picture marks the seam in a seam view.
    for y in range(height):
        rows[y][3 * (width // 2):3 * (width // 2) + 3] = b"\x80\x40\x40"
    write_png(png, width, height, rows)


if __name__ == "__main__":
    args = sys.argv[1:]
    main(args[0], args[1], *map(int, args[2:4]))
