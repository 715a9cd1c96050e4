#!/usr/bin/env python3
"""Writes a server-package-like ZIP for the extraction benchmark.

  make_bench_package.py OUTPUT.zip TOTAL_MB FILE_COUNT

The same arguments always give the same bytes. File sizes spread log-uniformly from 1 KiB
to 4 MiB (many small files, a few large ones, as in a server package), scaled to the total;
the files lie in a few dozen folders, one of them with a Chinese name. Their content
alternates between blocks of random bytes and blocks of word-like text, so the archive
inflates at about the rate of a real package of programs, maps and scripts.

Python 3 standard library only.
"""

import os
import random
import sys
import zipfile

BLOCK = 16 * 1024
POOL = 4 * 1024 * 1024


def Pools(rng):
    noise = rng.randbytes(POOL)
    words = [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9)))
             for _ in range(600)]
    text = bytearray()
    while len(text) < POOL:
        text += rng.choice(words) + (b"\r\n" if rng.random() < 0.1 else b" ")
    return noise, bytes(text[:POOL])


def Sizes(rng, total, count):
    raw = [2 ** rng.uniform(10, 22) for _ in range(count)]
    scale = total / sum(raw)
    sizes = [max(1, int(size * scale)) for size in raw]
    sizes[-1] += total - sum(sizes)
    return sizes


def Content(rng, size, noise, text):
    parts = []
    left = size
    while left > 0:
        take = min(BLOCK, left)
        pool = noise if rng.random() < 0.5 else text
        start = rng.randrange(POOL - take + 1)
        parts.append(pool[start:start + take])
        left -= take
    return b"".join(parts)


def Main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    output, total_mb, count = argv[1], int(argv[2]), int(argv[3])
    rng = random.Random(f"velkarn-bench {total_mb} {count}")
    noise, text = Pools(rng)
    folders = [f"Server/Part{major}/Data{minor}" for major in range(6) for minor in range(5)]
    folders += ["Server/地图", "Server/Tool/模板"]
    partial = output + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as archive:
        for number, size in enumerate(Sizes(rng, total_mb * 1024 * 1024, count)):
            name = f"{folders[number % len(folders)]}/file{number:05d}.dat"
            entry = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, Content(rng, size, noise, text))
    os.replace(partial, output)


if __name__ == "__main__":
    Main(sys.argv)
