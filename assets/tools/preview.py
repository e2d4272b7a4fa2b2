"""Builds look-at-it previews from the rendered data/ files: a contact sheet of every picture
and each screen composed from its pictures at the places the game draws them.
Usage: preview.py OUTPUT_FOLDER"""
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path[:0] = [HERE]
import imageio  # noqa: E402

sys.path[:0] = [os.path.join(os.path.dirname(HERE), "pictures")]
import monsters  # noqa: E402


def gfx(name):
    return imageio.read_picture(os.path.join(ROOT, "data", "gfx", name))


def crop(pic, x1, y1, x2, y2):
    return pic[y1:y2, x1:x2]


def ini_values(name):
    text = open(os.path.join(ROOT, "data", name), "rb").read().decode("ascii")
    values, section = {}, None
    for line in text.split("\r\n"):
        if line.startswith("["):
            section = line[1:-1]
        elif "=" in line:
            k, v = line.split("=", 1)
            values[(section, k)] = int(v)
    return values


def opaque(pic, x, y, dst):
    h, w, _ = pic.shape
    dst[y:y + h, x:x + w] = pic[:max(0, min(h, dst.shape[0] - y)), :max(0, min(w, dst.shape[1] - x))]


def title_screen(phase):
    screen = gfx("zarnik.bmp").copy()
    for i, (name, x, y) in enumerate((("btflinter", 35, 80), ("btmonster", 370, 92))):
        dy = 16 * math.sin(i * 3.14 + phase)
        hover = "on" if i == 1 else ""
        imageio.over(screen, gfx(f"{name}{hover}.tga"), x, int(y + dy))
    imageio.over(screen, gfx("mouse.tga"), 480, 200)
    return screen


def options_screen():
    screen = gfx("options.bmp").copy()
    knob, cross = gfx("note.tga"), gfx("cross.bmp")
    imageio.over(screen, knob, 230, 127)
    imageio.over(screen, knob, 330, 203)
    opaque(crop(cross, 0, 0, cross.shape[1], 60), 300, 247, screen)
    opaque(crop(cross, 0, 60, cross.shape[1], cross.shape[0]), 300, 307, screen)
    imageio.over(screen, gfx("mouse.tga"), 250, 150)
    return screen


def flinter_screen():
    back, btns = gfx("flinterback.tga"), gfx("btns.tga")
    screen = back[:480, :640].copy()
    imageio.over(screen, crop(btns, 11, 110, 71, 167), 2, 420)
    pens = [gfx(f"pen{i}.tga") for i in range(11)]
    heart = ["..rr...rr..", ".rrrr.rrrr.", "rrrrrrrrrrr", "rrrrrrrrrrr", ".rrrrrrrrr.", "..rrrrrrr..",
             "...rrrrr...", "....rrr....", ".....r....."]
    for r, row in enumerate(heart):
        for c, ch in enumerate(row):
            if ch == "r":
                imageio.over(screen, pens[(c + r) % 10][:16, :16], 70 + 16 * (c + 10), 37 + 16 * (r + 6))
    imageio.over(screen, crop(back, 0, 493, 186, 574), 0, 5)
    imageio.over(screen, crop(back, 521, 487, 639, 639), 516, 330)
    imageio.over(screen, pens[4][:16, :16], 502, 416)
    imageio.over(screen, gfx("mouse.tga"), 300, 425)
    return screen


def dressing(n):
    """Where the preview puts the parts a monster has for itself alone: the name of each part
    and the place of its centre as a share of the body's width and height."""
    names = [p.__name__ for p in monsters.MONSTERS[n - 1]["parts"][monsters.MONSTERS[n - 1]["legacy"]:]]
    spots = {"eye": [(0.32, 0.3), (0.68, 0.3), (0.5, 0.16)], "mouth": [(0.5, 0.55)]}
    out = []
    for name in names:
        kind = ("eye" if name.endswith("_eye") else
                "mouth" if any(k in name for k in ("grin", "grille", "snaggle", "teeth", "kiss", "smile")) else
                "left" if name.endswith("_left") else "right" if name.endswith("_right") else None)
        if kind in spots and spots[kind]:
            out.append((name, spots[kind].pop(0)))
            if kind == "eye" and spots["eye"]:
                out.append((name, spots["eye"].pop(0)))
        elif kind in ("left", "right"):
            k = -1 if kind == "left" else 1
            role = name.rsplit("_", 1)[0]
            fy = (0.95 if any(f in role for f in ("foot", "claw", "paw", "sneaker", "flipper", "shoe")) else
                  0.3 if "wing" in role else
                  0.55 if any(a in role for a in ("arm", "tentacle")) else
                  0.12 if any(e in role for e in ("ear", "fin", "dial")) else -0.02)
            fx = 0.5 + k * {0.95: 0.28, 0.55: 0.55, 0.3: 0.55, 0.12: 0.48}.get(fy, 0.22)
            out.append((name, (fx, fy)))
    return out


def workshop_screen(n, held):
    screen = gfx("zibberback.bmp").copy()
    btns, sheet, cloud = gfx("btns.tga"), gfx(f"monstre{n}.tga"), gfx("cloud.tga")
    cleary, trashy = (499, 403) if held else (420, 480)
    imageio.over(screen, crop(btns, 11, 110, 71, 167), 202, cleary)
    imageio.over(screen, crop(btns, 88, 10, 167, 89), 286, cleary - 15)
    imageio.over(screen, crop(btns, 177, 12, 244, 89), 571, trashy)
    imageio.over(screen, crop(btns, 107, 105, 133, 174), 510, 0)
    imageio.over(screen, crop(btns, 133, 105, 205, 174), 540, 0)
    imageio.over(screen, crop(btns, 205, 105, 228, 174), 615, 0)
    kit = ini_values(f"monstre{n}.ini")
    x1, y1, x2, y2 = (kit[("MONSTER", k)] for k in ("x1", "y1", "x2", "y2"))
    imageio.over(screen, crop(sheet, x1, y1, x2, y2), x1, y1)
    i = 1
    parts = {}
    while kit.get(("DATA", f"e{i}id")):
        p = [kit[("DATA", f"e{i}{k}")] for k in ("x1", "y1", "x2", "y2", "dx", "dy")]
        if kit[("DATA", f"active{i}")] > 0:
            imageio.over(screen, crop(sheet, *p[:4]), p[4], p[5])
        parts[monsters.MONSTERS[n - 1]["parts"][i - 1].__name__] = p
        i += 1
    for name, (fx, fy) in dressing(n):
        px1, py1, px2, py2 = parts[name][:4]
        w, h = px2 - px1, py2 - py1
        imageio.over(screen, crop(sheet, px1, py1, px2, py2),
                     int(x1 + fx * (x2 - x1) - w / 2), int(y1 + fy * (y2 - y1) - h / 2))
    if held:
        imageio.over(screen, crop(cloud, 124, 0, 248, 124), 60, 200)
    imageio.over(screen, gfx("mouse.tga"), 120, 260)
    return screen


def splash_screen():
    screen = np.zeros((480, 640, 4), dtype=np.uint8)
    screen[:, :, 3] = 255
    logo = gfx("vexalogo.tga")
    imageio.over(screen, logo[:, :640], 0, 200)
    return screen


def contact_sheet():
    names = sorted(os.listdir(os.path.join(ROOT, "data", "gfx")))
    tiles = []
    for name in names:
        pic = gfx(name)
        scale = max(1, int(math.ceil(max(pic.shape[0], pic.shape[1]) / 320)))
        pic = pic[::scale, ::scale]
        if max(pic.shape[:2]) < 40:
            k = 40 // max(pic.shape[:2])
            pic = np.repeat(np.repeat(pic, k, axis=0), k, axis=1)
        tiles.append(pic)
    cell = 330
    cols = 5
    rows = (len(tiles) + cols - 1) // cols
    sheet = np.zeros((rows * cell, cols * cell, 4), dtype=np.uint8)
    yy, xx = np.mgrid[0:sheet.shape[0], 0:sheet.shape[1]]
    checker = (((yy // 10) + (xx // 10)) % 2) * 40 + 180
    sheet[:, :, 0] = sheet[:, :, 1] = sheet[:, :, 2] = checker
    sheet[:, :, 3] = 255
    for i, pic in enumerate(tiles):
        imageio.over(sheet, pic, (i % cols) * cell + 5, (i // cols) * cell + 5)
    return sheet


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    imageio.write_png(os.path.join(out, "contact.png"), contact_sheet())
    imageio.write_png(os.path.join(out, "splash.png"), splash_screen())
    imageio.write_png(os.path.join(out, "title.png"), title_screen(0.0))
    imageio.write_png(os.path.join(out, "title_low.png"), title_screen(1.57))
    imageio.write_png(os.path.join(out, "options.png"), options_screen())
    imageio.write_png(os.path.join(out, "flinter.png"), flinter_screen())
    for n in range(1, len(monsters.MONSTERS) + 1):
        imageio.write_png(os.path.join(out, f"workshop{n}.png"), workshop_screen(n, n == 2))


if __name__ == "__main__":
    main()
