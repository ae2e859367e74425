#!/usr/bin/env python3
"""Integrated loudness (ITU-R BS.1770-4, LUFS) and sample peak of an audio file.

Decodes with sox to 48 kHz stereo 32-bit floats, K-weights each channel with the
standard's two biquads, gates 400 ms blocks (75 % overlap) at -70 LUFS and then 10 LU
below the ungated mean. Pure Python on purpose: nothing beyond Debian's python3 and sox.

Usage: loudness.py FILE...   prints "FILE  LUFS  peak-dBFS" per file.
"""

import array
import math
import subprocess
import sys

RATE = 48000
# K-weighting at 48 kHz: the high shelf, then the high-pass (BS.1770-4, table 1 and 2).
SHELF = ((1.53512485958697, -2.69169618940638, 1.19839281085285),
         (-1.69065929318241, 0.73248077421585))
HIGHPASS = ((1.0, -2.0, 1.0), (-1.99004745483398, 0.99007225036621))


def decode(path):
    raw = subprocess.run(["sox", path, "-t", "f32", "-r", str(RATE), "-c", "2", "-"],
                         check=True, stdout=subprocess.PIPE).stdout
    samples = array.array("f")
    samples.frombytes(raw)
    return samples[0::2], samples[1::2]


def k_weighted_squares(channel):
    (b0, b1, b2), (a1, a2) = SHELF
    (c0, c1, c2), (d1, d2) = HIGHPASS
    x1 = x2 = y1 = y2 = z1 = z2 = 0.0
    out = array.array("d", bytes(8 * len(channel)))
    for i, x in enumerate(channel):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        z = c0 * y + c1 * y1 + c2 * y2 - d1 * z1 - d2 * z2
        y2, y1 = y1, y
        z2, z1 = z1, z
        out[i] = z * z
    return out


def integrated(left, right):
    block, step = RATE * 4 // 10, RATE // 10
    squares = [k_weighted_squares(left), k_weighted_squares(right)]
    # Running sums make every block's mean square one subtraction.
    sums = []
    for sq in squares:
        acc, total = array.array("d", [0.0]), 0.0
        for v in sq:
            total += v
            acc.append(total)
        sums.append(acc)
    powers = []
    for start in range(0, len(left) - block + 1, step):
        powers.append(sum((s[start + block] - s[start]) / block for s in sums))

    def lufs(p):
        return -0.691 + 10.0 * math.log10(p) if p > 0 else float("-inf")

    gated = [p for p in powers if lufs(p) > -70.0]
    if not gated:
        return float("-inf")
    relative = lufs(sum(gated) / len(gated)) - 10.0
    gated = [p for p in gated if lufs(p) > relative]
    return lufs(sum(gated) / len(gated))


def main(paths):
    for path in paths:
        left, right = decode(path)
        peak = max(max(map(abs, left)), max(map(abs, right)))
        peak_db = 20.0 * math.log10(peak) if peak > 0 else float("-inf")
        print(f"{path}\t{integrated(left, right):.2f}\t{peak_db:.2f}")


if __name__ == "__main__":
    main(sys.argv[1:])
