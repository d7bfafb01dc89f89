#!/usr/bin/env python3
"""Draws the sample pictures of the local server's bundles (content/) and the
built-in sheets of the splash and loading screens (resources/sprites/...).

The pictures are our own: flat colours, gradients and simple shapes, one hue
per sample unit, so that a screen shows something recognisable without any of
the game's art. Run it again after changing a picture's size or the unit list;
it rewrites every .png and .sprites file it makes and leaves other files alone.

    tools/local-server/make-sample-pictures.py [CONTENT_FOLDER [RESOURCES_FOLDER]]
"""
import colorsys
import math
import os
import struct
import sys
import zlib

UNITS = list(range(1001, 1013))  # the sample units of resources/master/Units.json


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def hue(index, count, saturation=0.6, value=0.9):
    r, g, b = colorsys.hsv_to_rgb(index / count, saturation, value)
    return int(r * 255), int(g * 255), int(b * 255)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def title(width=320, height=180):
    top, bottom = (24, 32, 72), (120, 48, 110)

    def pixel(x, y):
        colour = mix(top, bottom, y / (height - 1))
        # A light band across the middle, where the logo would stand.
        if abs(y - height * 0.45) < 14:
            colour = mix(colour, (240, 230, 200), 0.55)
        # Three hills along the bottom.
        if y > height - 30 - 18 * math.sin(x / width * math.pi * 3) ** 2:
            colour = mix(colour, (20, 60, 40), 0.8)
        return colour + (255,)

    return png(width, height, pixel)


def sheet(cell_width, cell_height, count, draw):
    """A row of `count` cells; draw(index, x, y) gives a cell's pixel."""
    return png(cell_width * count, cell_height, lambda x, y: draw(x // cell_width, x % cell_width, y))


def sprites_table(names, cell_width, cell_height):
    lines = ["# name x y width height"]
    for i, name in enumerate(names):
        lines.append(f"{name} {i * cell_width} 0 {cell_width} {cell_height}")
    return ("\n".join(lines) + "\n").encode()


def framed_cell(colour, size_x, size_y, border=4):
    def draw(x, y):
        edge = x < border or y < border or x >= size_x - border or y >= size_y - border
        return (colour if edge else (0, 0, 0)) + ((255,) if edge else (0,))

    return draw


def disc(colour, size, index):
    def draw(x, y):
        dx, dy = x - size / 2 + 0.5, y - size / 2 + 0.5
        d = math.hypot(dx, dy) / (size / 2)
        if d > 1.0:
            return (0, 0, 0, 0)
        shade = mix(colour, (255, 255, 255), max(0.0, 0.5 - d) * 0.8)
        # The unit's number as a row of dots, so icons differ in shape too.
        if abs(dy - size * 0.25) < 2 and int((dx + size) / 5) % 2 == 0 and abs(dx) < (index % 6 + 1) * 4:
            shade = (30, 30, 30)
        return shade + (255,)

    return draw


def attention_cell(index, x, y):
    """A notice card: an amber frame, a warning sign on the left and lines of
    "text" on the right, one line more for each later card."""
    amber, dark = (250, 200, 60), (40, 30 + 20 * index, 30)
    if x < 3 or y < 3 or x >= 197 or y >= 57:
        return amber + (255,)
    # The sign: a triangle standing on its base, 40 pixels wide, with a "!" in it.
    cx, top, base = 32, 10, 50
    if top <= y <= base and abs(x - cx) <= (y - top) * 0.5:
        mark = abs(x - cx) <= 2 and (16 <= y <= 38 or 42 <= y <= 46)
        return ((30, 24, 20) if mark else amber) + (255,)
    lines = 2 + index % 3
    for line in range(lines):
        row = 12 + line * (36 // lines)
        if row <= y < row + 5 and 64 <= x < 184 - 24 * ((line + index) % 2):
            return (230, 225, 210, 255)
    return dark + (230,)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "content")
    # What shows before any download is built into the app, not served.
    resources = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "resources")
    attention_folder = os.path.join(resources, "sprites", "01_permanent", "title", "attention")
    loading_folder = os.path.join(resources, "Sprites", "01_permanent", "common", "loading", "loading")
    write(os.path.join(root, "title"), "title.png", title())

    tips = [f"tips_{n}" for n in (1, 2, 3)]
    write(os.path.join(root, "tips"), "tips.png",
          sheet(160, 90, len(tips), lambda i, x, y: mix(hue(i, 3, 0.35), (250, 250, 250), y / 180) + (255,)))
    write(os.path.join(root, "tips"), "tips.sprites", sprites_table(tips, 160, 90))

    # The download panel's tips pages, one picture to a bundle named after it.
    for n in range(1, 8):
        name = f"tips{n}"
        colour = hue(n - 1, 7, 0.45)
        write(os.path.join(root, "tips_pages", name), name + ".png",
              png(450, 200, lambda x, y, c=colour: (mix(c, (250, 250, 250), y / 260) if (x // 30 + y // 30) % 2 or
                                                    abs(x - 225) > 60 * n / 7 + 20 else mix(c, (30, 30, 40), 0.6))
                  + (255,)))
        write(os.path.join(root, "tips_pages", name), name + ".sprites", sprites_table([name], 450, 200))

    attention = [f"title_attention_img_{n}" for n in range(1, 6)]
    write(attention_folder, "attention.png", sheet(200, 60, len(attention), attention_cell))
    write(attention_folder, "attention.sprites", sprites_table(attention, 200, 60))

    countries = [f"loading_country_country_{n}" for n in (1, 2)]
    write(loading_folder, "loading.png",
          sheet(48, 48, len(countries), lambda i, x, y: disc(hue(i, 2, 0.8, 0.7), 48, i)(x, y)))
    write(loading_folder, "loading.sprites", sprites_table(countries, 48, 48))

    ranks = [f"rank_frame_{n:02d}" for n in range(1, 6)]
    write(os.path.join(root, "chara_icon_parts"), "chara_icon_parts.png",
          sheet(72, 72, len(ranks), lambda i, x, y: framed_cell(hue(i, 5, 0.5), 72, 72)(x, y)))
    write(os.path.join(root, "chara_icon_parts"), "chara_icon_parts.sprites", sprites_table(ranks, 72, 72))

    items = [f"common_itemframe_{n:02d}" for n in range(1, 6)]
    write(os.path.join(root, "itemframe"), "itemframe.png",
          sheet(64, 64, len(items), lambda i, x, y: framed_cell(mix(hue(i, 5, 0.4), (200, 200, 200), 0.3), 64, 64,
                                                                 3)(x, y)))
    write(os.path.join(root, "itemframe"), "itemframe.sprites", sprites_table(items, 64, 64))

    for index, unit in enumerate(UNITS):
        colour = hue(index, len(UNITS))
        name = f"chara_icon_{unit}"
        write(os.path.join(root, "chara_icon", name), name + ".png", png(64, 64, disc(colour, 64, index)))
        name = f"chara_cutin_{unit}_positive"
        write(os.path.join(root, "chara_cutin", name), name + ".png",
              png(160, 64, lambda x, y, c=colour: (mix(c, (20, 20, 30), abs(y - 32) / 40) + (255,))
                  if abs((x - 80) * 0.3 + (y - 32)) < 28 else (0, 0, 0, 0)))


if __name__ == "__main__":
    main()
