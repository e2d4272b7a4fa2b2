"""Renders every picture, sound and monster kit of the game from the sources in assets/ into
data/ (and the program's icons into game/icon/). Usage: render.py [--only WORD...] [--no-sound]
With --only, only the pictures and sounds whose names hold one of the words are made, and the
kit files only when a monster sheet is among them.

Pictures: each drawing module in assets/pictures gives SVG documents; rsvg-convert rasterises
them and this script writes the TGA or BMP file the game reads. Sounds: assets/sounds renders
WAVE files that oggenc encodes. Kits: assets/pictures/monsters.py lays the parts out and writes
the INI files."""
import argparse
import os
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
ROOT = os.path.dirname(ASSETS)
sys.path[:0] = [HERE, os.path.join(ASSETS, "pictures"), os.path.join(ASSETS, "sounds")]

import imageio  # noqa: E402

WORK = os.path.join(ROOT, "build-assets")


def all_pictures():
    import screens
    import sprites
    import monsters
    import icon
    return screens.pictures() + sprites.pictures() + monsters.pictures() + icon.pictures()


def render_picture(picture):
    name, svg, (w, h) = picture["name"], picture["svg"], picture["size"]
    out = os.path.join(ROOT, name)
    if out.endswith(".svg"):  # a scalable picture is its drawing itself
        with open(out, "w") as f:
            f.write(svg)
        return name
    base = name.replace("/", "_")
    svg_path = os.path.join(WORK, "svg", base + ".svg")
    png_path = os.path.join(WORK, "png", base + ".png")
    with open(svg_path, "w") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", png_path, svg_path], check=True)
    pixels = imageio.read_png(png_path)
    if picture.get("opaque"):
        pixels[:, :, 3] = 255
    os.makedirs(os.path.dirname(out), exist_ok=True)
    if out.endswith(".tga"):
        imageio.write_tga(out, pixels)
    elif out.endswith(".bmp"):
        imageio.write_bmp(out, pixels)
    else:
        imageio.write_png(out, pixels)
    return name


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--only", nargs="*",
                        help="render only the pictures and sounds whose names hold one of these words")
    parser.add_argument("--no-sound", action="store_true")
    args = parser.parse_args()
    for sub in ("svg", "png", "wav", "preview"):
        os.makedirs(os.path.join(WORK, sub), exist_ok=True)

    pictures = all_pictures()
    if args.only:
        pictures = [p for p in pictures if any(o in p["name"] for o in args.only)]
    with ProcessPoolExecutor() as pool:
        for name in pool.map(render_picture, pictures):
            print("picture", name)

    if not args.only or any("monstre" in p["name"] for p in pictures):
        import monsters
        for name in monsters.write_kits(ROOT):
            print("kit", name)

    if not args.no_sound:
        import synth
        for name in synth.render_all(ROOT, os.path.join(WORK, "wav"), args.only):
            print("sound", name)


if __name__ == "__main__":
    main()
