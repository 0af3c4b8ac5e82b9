#!/usr/bin/env python3
"""Runs the game once per language under the SDL offscreen driver and lays the screenshots out as one
contact sheet (docs/images/languages.png), in the order of the game's languages, left to right, top to
bottom. Each run starts from fresh player folders, so it shows what a new player sees.

  scripts/language-sheet.py BUILD/src/app/trundleworks OUT.png [--frames N] [--crop X,Y,W,H] [--scale K]
                            [--columns C] [--save FILE] [-- game options...]
--save starts each run from a copy of that save file (a record whose FirstPlay is false opens the level
row instead of the tutorial).
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

LANGUAGES = ["EnglishUK", "English", "French", "Spanish", "Italian", "German", "Dutch", "Polish", "Norwegian",
             "BrazilianPortuguese", "Turkish", "Russian", "Arabic", "ChineseSimplified", "ChineseTraditional",
             "Korean", "Japanese", "Thai", "Indonesian", "Ukrainian", "Vietnamese"]


def read_png(path):
    """8-bit RGB or RGBA, not interlaced (what the game's screenshots are). Returns (w, h, rows of RGB)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        rows.append(bytes(line) if channels == 3 else bytes(v for j, v in enumerate(line) if j % 4 != 3))
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def crop_and_scale(image, crop, k):
    w, h, rows = image
    x0, y0, cw, ch = crop if crop else (0, 0, w, h)
    out = []
    for y in range(y0, y0 + ch - k + 1, k):
        line = bytearray()
        for x in range(x0, x0 + cw - k + 1, k):
            for ch_ in range(3):
                line.append(sum(rows[y + dy][3 * (x + dx) + ch_] for dy in range(k) for dx in range(k)) // (k * k))
        out.append(bytes(line))
    return len(out[0]) // 3, len(out), out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("out")
    ap.add_argument("--frames", type=int, default=900)
    ap.add_argument("--crop", default="")
    ap.add_argument("--scale", type=int, default=1)
    ap.add_argument("--columns", type=int, default=7)
    ap.add_argument("--save", default="")
    argv = sys.argv[1:]
    cut = argv.index("--") if "--" in argv else len(argv)
    args = ap.parse_args(argv[:cut])
    extra = argv[cut + 1:]
    crop = tuple(int(v) for v in args.crop.split(",")) if args.crop else None
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    with tempfile.TemporaryDirectory() as tmp:
        def shoot(language):
            shot = os.path.join(tmp, language + ".png")
            data = os.path.join(tmp, language, "data")
            os.makedirs(data)
            if args.save:
                shutil.copyfile(args.save, os.path.join(data, "saveFile.json"))
            subprocess.run([args.game, "--data-dir", data, "--cloud-dir",
                            os.path.join(tmp, language, "cloud"), "--language", language, "--frames",
                            str(args.frames), "--screenshot", shot] + extra,
                           env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return crop_and_scale(read_png(shot), crop, args.scale)
        with ThreadPoolExecutor(max_workers=4) as pool:
            tiles = list(pool.map(shoot, LANGUAGES))
    tw, th = tiles[0][0], tiles[0][1]
    gap, cols = 6, args.columns
    rows_n = (len(tiles) + cols - 1) // cols
    width, height = cols * tw + (cols + 1) * gap, rows_n * th + (rows_n + 1) * gap
    sheet = [bytearray(b"\x10\x12\x18" * width) for _ in range(height)]
    for i, (_, _, rows) in enumerate(tiles):
        ox, oy = gap + (i % cols) * (tw + gap), gap + (i // cols) * (th + gap)
        for y, r in enumerate(rows):
            sheet[oy + y][3 * ox:3 * (ox + tw)] = r
    write_png(args.out, width, height, [bytes(r) for r in sheet])
    print(f"{args.out}: {len(tiles)} languages, {width} x {height}")


if __name__ == "__main__":
    sys.exit(main())
