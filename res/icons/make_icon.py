#!/usr/bin/env python3
"""Draws the program's icon: a felt-green rounded square with a gold rim, a card back and a card
front with a red diamond. Writes tavrin.svg and tavrin-<n>.png for the hicolor sizes; the PNGs are
rasterised here from the same shapes (4 x 4 supersampling), so no SVG renderer is needed.
Run: python3 make_icon.py"""
import math
import struct
import zlib

SIZES = [16, 24, 32, 48, 64, 128, 256]
# Shapes in a 256-unit square: (kind, params, rgba), painted in order.
BG = (0x14, 0x53, 0x2D, 255)
RIM = (0xD4, 0xAF, 0x37, 255)
BACK = (0x8E, 0x1B, 0x2B, 255)
FACE = (0xFA, 0xF7, 0xF0, 255)
EDGE = (0x22, 0x22, 0x22, 255)
RED = (0xC8, 0x10, 0x2E, 255)

# card: centre x, centre y, width, height, corner radius, angle in degrees
CARD_BACK = (104, 124, 96, 136, 12, -14)
CARD_FACE = (150, 132, 96, 136, 12, 10)
DIAMOND = (150, 132, 30, 44, 10)  # centre, half-width, half-height, angle


def rounded_rect(px, py, cx, cy, w, h, r, angle):
    a = math.radians(-angle)
    dx, dy = px - cx, py - cy
    x = dx * math.cos(a) - dy * math.sin(a)
    y = dx * math.sin(a) + dy * math.cos(a)
    qx, qy = abs(x) - (w / 2 - r), abs(y) - (h / 2 - r)
    outside = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return outside


def shade(px, py):
    colour = (0, 0, 0, 0)
    if rounded_rect(px, py, 128, 128, 240, 240, 44, 0) <= 0:
        colour = RIM
    if rounded_rect(px, py, 128, 128, 220, 220, 36, 0) <= 0:
        colour = BG
    for card, fill in ((CARD_BACK, BACK), (CARD_FACE, FACE)):
        d = rounded_rect(px, py, *card)
        if d <= 0:
            colour = EDGE if d > -4 else fill
    if colour == BACK and rounded_rect(px, py, *CARD_BACK[:2], 72, 112, 6, CARD_BACK[5]) > 0 and \
            rounded_rect(px, py, *CARD_BACK[:2], 80, 120, 8, CARD_BACK[5]) <= 0:
        colour = RIM  # inner line of the card back
    cx, cy, hw, hh, ang = DIAMOND
    a = math.radians(-ang)
    dx, dy = px - cx, py - cy
    x = dx * math.cos(a) - dy * math.sin(a)
    y = dx * math.sin(a) + dy * math.cos(a)
    if abs(x) / hw + abs(y) / hh <= 1:
        colour = RED
    return colour


def png(size, path):
    n = 4
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            acc = [0, 0, 0, 0]
            for sj in range(n):
                for si in range(n):
                    px = (i + (si + 0.5) / n) * 256 / size
                    py = (j + (sj + 0.5) / n) * 256 / size
                    c = shade(px, py)
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            alpha = acc[3] / (n * n)
            if acc[3]:
                row += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha)])
            else:
                row += bytes(4)
        rows.append(bytes(row))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def hexc(c):
    return "#%02x%02x%02x" % c[:3]


def svg(path):
    def card(c, fill):
        cx, cy, w, h, r, ang = c
        return (f'<rect x="{cx - w / 2}" y="{cy - h / 2}" width="{w}" height="{h}" rx="{r}" fill="{fill}" '
                f'stroke="{hexc(EDGE)}" stroke-width="4" transform="rotate({ang} {cx} {cy})"/>')
    cx, cy, hw, hh, ang = DIAMOND
    bx, by, _, _, _, bang = CARD_BACK
    text = f'''<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Tavrin</title>
  <rect x="8" y="8" width="240" height="240" rx="44" fill="{hexc(RIM)}"/>
  <rect x="18" y="18" width="220" height="220" rx="36" fill="{hexc(BG)}"/>
  {card(CARD_BACK, hexc(BACK))}
  <rect x="{bx - 38}" y="{by - 58}" width="76" height="116" rx="7" fill="none" stroke="{hexc(RIM)}" stroke-width="4" transform="rotate({bang} {bx} {by})"/>
  {card(CARD_FACE, hexc(FACE))}
  <polygon points="{cx},{cy - hh} {cx + hw},{cy} {cx},{cy + hh} {cx - hw},{cy}" fill="{hexc(RED)}" transform="rotate({ang} {cx} {cy})"/>
</svg>
'''
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    svg("tavrin.svg")
    for s in SIZES:
        png(s, f"tavrin-{s}.png")
