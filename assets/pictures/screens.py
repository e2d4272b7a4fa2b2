"""The full-screen backgrounds: the title menu, the options screen (and its check marks),
the drawing board (with its logo and cat sprites below row 480) and the monster workshop."""
from common import (INK, COLOURS, document, linear, radial, star, speaker, notes, gear,
                    printer, screen_full, tick, bubbly_text, place)
import sprites

PEN_STARTS = [90, 118, 142, 167, 188, 212, 235, 260, 283, 307, 332, 371]


def hills(base_y, colour_a, colour_b):
    return (f'<path d="M0,{base_y} C90,{base_y - 50} 170,{base_y - 40} 250,{base_y - 5} '
            f'S420,{base_y - 60} 520,{base_y - 20} S610,{base_y - 35} 640,{base_y - 25} V480 H0 Z" '
            f'fill="{colour_b}"/>'
            f'<path d="M0,{base_y + 30} C120,{base_y - 5} 240,{base_y + 10} 330,{base_y + 28} '
            f'S520,{base_y - 10} 640,{base_y + 20} V480 H0 Z" fill="{colour_a}"/>')


def cloud_shape(x, y, s, fill="#ffffff"):
    return (f'<g transform="translate({x},{y}) scale({s})" fill="{fill}" opacity="0.95">'
            '<circle cx="20" cy="22" r="14"/><circle cx="38" cy="14" r="16"/>'
            '<circle cx="58" cy="22" r="13"/><rect x="12" y="20" width="52" height="16" rx="8"/></g>')


def rocket(cx, cy, s):
    return (f'<g transform="translate({cx},{cy}) scale({s}) rotate(20)">'
            '<path d="M-8,30 Q0,58 8,30 Z" fill="#ffb01a"/><path d="M-4,30 Q0,46 4,30 Z" fill="#fff36b"/>'
            f'<path d="M-14,18 L-22,34 L-8,28 Z M14,18 L22,34 L8,28 Z" fill="#ef3b36" stroke="{INK}" '
            'stroke-width="2.5" stroke-linejoin="round"/>'
            f'<path d="M0,-34 C16,-18 16,14 10,30 H-10 C-16,14 -16,-18 0,-34 Z" fill="#f4f6ff" '
            f'stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="0" cy="-4" r="7" fill="#3ab4f2" stroke="{INK}" stroke-width="2.5"/>'
            f'<path d="M-9,-22 Q0,-30 9,-22" fill="none" stroke="#ef3b36" stroke-width="4"/></g>')


def door(x, y):
    """The way out: an open door with an arrow leaving through it (80 by 58 from (x, y))."""
    return (f'<g transform="translate({x},{y})">'
            f'<rect x="6" y="4" width="68" height="52" rx="10" fill="#fff3d6" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="14" y="9" width="26" height="43" fill="#3a2f5b" stroke="{INK}" stroke-width="2.5"/>'
            f'<path d="M14,9 L30,14 V56 L14,52 Z" fill="#ef3b36" stroke="{INK}" stroke-width="2.5" '
            f'stroke-linejoin="round"/><circle cx="26" cy="34" r="2.2" fill="#ffd31a"/>'
            f'<path d="M40,30 H66 M56,20 L67,30 L56,40" fill="none" stroke="{INK}" stroke-width="9" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M40,30 H66 M56,20 L67,30 L56,40" fill="none" stroke="#4cc43a" stroke-width="5" '
            f'stroke-linecap="round" stroke-linejoin="round"/></g>')


def back_arrow(cx, cy):
    """The way back: a round green button with a curved arrow."""
    return (f'<g transform="translate({cx},{cy})">'
            f'<circle r="27" fill="url(#backg)" stroke="{INK}" stroke-width="3.5"/>'
            f'<path d="M12,12 C14,-6 2,-12 -8,-10" fill="none" stroke="#ffffff" stroke-width="7" '
            f'stroke-linecap="round"/><path d="M-3,-21 L-17,-10 L-3,1 Z" fill="#ffffff" '
            f'stroke="#ffffff" stroke-width="2" stroke-linejoin="round"/></g>')


def title_background():
    defs = (linear("sky", [(0, "#5cc6ff"), (0.7, "#bdeeff"), (1, "#e6fbff")]) +
            radial("sun", [(0, "#fff8b0"), (0.6, "#ffd31a"), (1, "#ffb01a")]) +
            linear("sign", [(0, "#ffcf7a"), (1, "#e89a3c")]) +
            linear("title", [(0, "#ffef5a"), (0.5, "#ff9f1a"), (1, "#ff5a36")]))
    body = ['<rect width="640" height="480" fill="url(#sky)"/>',
            '<circle cx="600" cy="36" r="30" fill="url(#sun)" stroke="#ffb01a" stroke-width="3"/>',
            cloud_shape(16, 8, 0.9), cloud_shape(470, 30, 0.7), cloud_shape(300, 300, 0.6),
            star(330, 120, 7, "#ffffff", "#ffffff", 1), star(318, 205, 5, "#ffffff", "#ffffff", 1),
            star(348, 250, 6, "#fff36b", "#fff36b", 1),
            '<circle cx="150" cy="44" r="9" fill="#ff9bd0" stroke="#ffffff" stroke-width="3"/>',
            hills(400, "#4cc43a", "#8be05a"),
            rocket(333, 175, 1.05),
            bubbly_text(320, 54, "Zarnik", 50, "url(#title)", extra='letter-spacing="2"'),
            # Options: a wooden sign with the pictures of what it sets.
            '<rect x="206" y="408" width="218" height="66" rx="14" fill="url(#sign)" '
            f'stroke="{INK}" stroke-width="4"/>',
            gear(250, 441, 22), speaker(286, 421, 40, 2), notes(346, 421, 40),
            '<path d="M398,426 v30 M410,426 v30" stroke="#6d4c2e" stroke-width="4" stroke-linecap="round"/>'
            f'<rect x="391" y="432" width="14" height="9" rx="3" fill="#ef3b36" stroke="{INK}" stroke-width="2"/>'
            f'<rect x="403" y="444" width="14" height="9" rx="3" fill="#3ab4f2" stroke="{INK}" stroke-width="2"/>',
            # Quit: the door out.
            door(559, 422),
            ]
    return document(640, 480, "\n".join(body), defs)


def track(y, gradient):
    """A slider track: a wedge that grows from quiet (left) to loud (right), knob centres 136 to 356."""
    return (f'<path d="M132,{y + 3} L360,{y - 11} A4,4 0 0 1 364,{y - 7} V{y + 9} A4,4 0 0 1 '
            f'360,{y + 13} Z" fill="url(#{gradient})" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')


def options_background(checked):
    defs = (linear("opt", [(0, "#c9b8ff"), (1, "#a8e6ff")]) +
            linear("tr1", [(0, "#b8f0a0"), (1, "#ff9a3c")], x2=1, y2=0) +
            linear("tr2", [(0, "#b8f0a0"), (1, "#ef3b36")], x2=1, y2=0) +
            linear("panel", [(0, "#ffffff"), (1, "#f0ecff")]) +
            radial("backg", [(0, "#7be05a"), (1, "#2f9f2a")]))
    body = ['<rect width="640" height="480" fill="url(#opt)"/>',
            '<g opacity="0.35">' + "".join(star(x, y, r, "#ffffff", "#ffffff", 1)
                                          for x, y, r in ((40, 40, 10), (600, 60, 8), (520, 360, 9),
                                                          (70, 420, 7), (470, 300, 6), (160, 330, 8)))
            + '</g>',
            gear(320, 58, 40), gear(372, 88, 20, "#9fd4ff"),
            # Two rounded panels behind the sliders.
            f'<rect x="14" y="118" width="440" height="58" rx="18" fill="url(#panel)" stroke="{INK}" stroke-width="3"/>',
            # The lower one ends above the full-screen box and its icon, clear of both.
            f'<rect x="14" y="194" width="440" height="54" rx="18" fill="url(#panel)" stroke="{INK}" stroke-width="3"/>',
            # Upper band: sound effects (a drum), lower band: music (notes).
            drum(28, 124), notes(42, 204, 38),
            speaker(98, 139, 18, 0), speaker(380, 131, 34, 3),
            speaker(98, 215, 18, 0), speaker(380, 207, 34, 3),
            track(147, "tr1"), track(223, "tr2"),
            # Check boxes: full screen and the print button.
            screen_full(218, 253, 58), printer(218, 313, 60, face=True),
            box(304, 253, 44), box(304, 318),
            back_arrow(599, 451),
            ]
    if checked:
        body += [tick(305, 252, 48), tick(304, 317, 50)]
    return document(640, 480, "\n".join(body), defs)


def drum(x, y):
    return (f'<g transform="translate({x},{y})">'
            f'<path d="M10,42 L52,14 M60,42 L22,10" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M10,42 L52,14 M60,42 L22,10" stroke="#ffd9a0" stroke-width="3" stroke-linecap="round"/>'
            f'<circle cx="52" cy="14" r="4.5" fill="#ef3b36" stroke="{INK}" stroke-width="2"/>'
            f'<circle cx="22" cy="10" r="4.5" fill="#ef3b36" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M6,24 V40 A29,8 0 0 0 64,40 V24" fill="#ef3b36" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M8,30 L20,44 L32,31 L44,44 L58,30" fill="none" stroke="#ffd31a" stroke-width="3"/>'
            f'<ellipse cx="35" cy="24" rx="29" ry="8" fill="#fff7e8" stroke="{INK}" stroke-width="3"/></g>')


def box(x, y, h=46):
    return (f'<rect x="{x}" y="{y}" width="50" height="{h}" rx="8" fill="#ffffff" stroke="{INK}" '
            'stroke-width="4"/>')


def cross_sheet():
    """The two check marks as the options screen shows them checked: rows 0 to 59 are the
    picture at (300, 247), rows 60 to 119 the picture at (300, 307)."""
    checked = options_background(True)
    inner = checked[checked.index("<defs>"):checked.rindex("</svg>")]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="60" height="120" viewBox="0 0 60 120">'
            f'<svg x="0" y="0" width="60" height="60" viewBox="300 247 60 60">{inner}</svg>'
            f'<svg x="0" y="60" width="60" height="60" viewBox="300 307 60 60">{inner}</svg></svg>')


def flinter_background():
    defs = (linear("desk", [(0, "#ffe9a8"), (1, "#ffc878")]) +
            linear("tray", [(0, "#c98a4e"), (1, "#9a5b2e")]) +
            linear("frame", [(0, "#ffe14d"), (1, "#ff9f1a")]))
    cells = []
    for c in range(33):
        x = 70 + 16 * c
        cells.append(f'M{x},37 V373')
    for r in range(22):
        y = 37 + 16 * r
        cells.append(f'M70,{y} H582')
    pots = []
    for i in range(11):
        x0, x1 = PEN_STARTS[i], PEN_STARTS[i + 1]
        if i < 10:
            col = COLOURS[sprites.PEN_ORDER[i]]
            pots.append(crayon(x0 + 2, 406, x1 - x0 - 4, 40, col))
        else:
            pots.append(sprites.eraser_drawing(x0 + 3, 412, x1 - x0 - 6, 28))
    body = ['<rect width="640" height="480" fill="url(#desk)"/>',
            '<g opacity="0.25">' + "".join(
                f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff"/>'
                for x, y, r in ((20, 30, 12), (610, 20, 16), (30, 300, 10), (620, 300, 9), (600, 180, 14),
                                (20, 180, 8), (440, 460, 10), (400, 395, 6))) + '</g>',
            f'<rect x="60" y="27" width="532" height="356" rx="12" fill="#7b4a26" stroke="{INK}" stroke-width="3"/>',
            f'<rect x="66" y="33" width="520" height="344" rx="6" fill="#ffffff" stroke="{INK}" stroke-width="2"/>',
            '<rect x="70" y="37" width="512" height="336" fill="#fffdf4"/>',
            f'<path d="{" ".join(cells)}" stroke="#d7dcef" stroke-width="1"/>',
            # The palette tray under the board.
            f'<rect x="82" y="400" width="296" height="52" rx="14" fill="url(#tray)" stroke="{INK}" stroke-width="3"/>',
            "".join(pots),
            # The frame of the pen in hand, with a brush pointing at it.
            f'<rect x="490" y="404" width="40" height="40" rx="8" fill="url(#frame)" stroke="{INK}" stroke-width="3"/>',
            f'<rect x="499" y="413" width="22" height="22" rx="3" fill="#fffdf4" stroke="{INK}" stroke-width="2"/>',
            brush(430, 410),
            # A little shelf where the clear button sits.
            f'<rect x="-4" y="468" width="76" height="10" rx="3" fill="#9a5b2e" stroke="{INK}" stroke-width="2"/>',
            ]
    sprites_part = [place(0, 493, 186, 81, 186, 81, sprites.flinter_logo()),
                    place(521, 487, 118, 152, 118, 152, sprites.cat())]
    return document(640, 640, '<g>' + "\n".join(body) + '</g>' + "\n".join(sprites_part), defs)


def crayon(x, y, w, h, colour):
    """One pen of the palette: a crayon standing in its range of the strip."""
    mid = x + w / 2
    return (f'<path d="M{x + 2},{y + h - 2} V{y + 14} L{mid},{y + 2} L{x + w - 2},{y + 14} V{y + h - 2} Z" '
            f'fill="{colour}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
            f'<path d="M{x + 2},{y + 14} L{mid},{y + 2} L{x + w - 2},{y + 14}" fill="none" stroke="#ffffff" '
            f'stroke-opacity="0.45" stroke-width="2"/>'
            f'<rect x="{x + 2}" y="{y + 20}" width="{w - 4}" height="8" fill="#ffffff" fill-opacity="0.55"/>')


def brush(x, y):
    return (f'<g transform="translate({x},{y}) rotate(-20 30 14)">'
            f'<rect x="0" y="10" width="34" height="9" rx="4" fill="#ff8c1a" stroke="{INK}" stroke-width="2.5"/>'
            f'<rect x="33" y="9" width="9" height="11" fill="#c6cbe0" stroke="{INK}" stroke-width="2.5"/>'
            f'<path d="M42,9 Q56,14 42,20 Z" fill="#ef3b36" stroke="{INK}" stroke-width="2.5" '
            'stroke-linejoin="round"/></g>')


def workshop_background():
    defs = (linear("wall", [(0, "#b99cff"), (1, "#f3b8ff")]) +
            linear("floor", [(0, "#ffcf7a"), (1, "#f0a04a")]) +
            linear("shelf", [(0, "#6fd6ff"), (1, "#3a9ee8")], x2=1, y2=0))
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="0.35"/>'
                   for x, y, r in ((290, 60, 8), (470, 100, 6), (600, 160, 10), (280, 250, 6),
                                   (590, 300, 7), (420, 40, 5), (300, 350, 5)))
    planks = "".join(f'<path d="M{x},14 V466" stroke="#2a84c8" stroke-width="2" opacity="0.5"/>'
                     for x in (62, 124, 186))
    body = ['<rect width="640" height="480" fill="url(#wall)"/>', dots,
            star(560, 120, 9, "#fff36b", "#fff36b", 1), star(285, 150, 7, "#ffffff", "#ffffff", 1),
            # The stage floor and the rug the monster stands on.
            '<path d="M250,392 H640 V480 H250 Z" fill="url(#floor)"/>',
            f'<path d="M250,392 H640" stroke="{INK}" stroke-width="3"/>',
            f'<ellipse cx="445" cy="398" rx="150" ry="24" fill="#ff6fb5" stroke="{INK}" stroke-width="3"/>',
            '<ellipse cx="445" cy="398" rx="118" ry="15" fill="none" stroke="#ffd31a" stroke-width="4" '
            'stroke-dasharray="10 8"/>',
            # The bar behind the arrows and the plate.
            f'<rect x="500" y="-12" width="152" height="86" rx="16" fill="#6a48c8" stroke="{INK}" stroke-width="3"/>',
            # The parts box on the left: letting go of a part over it puts it back.
            '<rect x="-10" y="-10" width="258" height="500" fill="url(#shelf)"/>', planks,
            # Its dashed border steps around the clear button's corner, so that the button,
            # enlarged and with its shadow under the pointer, never covers it.
            '<path d="M20,4 H228 A16,16 0 0 1 244,20 V400 A10,10 0 0 1 234,410 H205 '
            'A10,10 0 0 0 195,420 V466 A10,10 0 0 1 185,476 H20 A16,16 0 0 1 4,460 V20 '
            'A16,16 0 0 1 20,4 Z" fill="none" stroke="#ffffff" stroke-width="4" '
            'stroke-dasharray="14 10" opacity="0.8"/>',
            f'<path d="M249,0 V480" stroke="{INK}" stroke-width="4"/>',
            ]
    return document(640, 480, "\n".join(body), defs)


def pictures():
    return [
        {"name": "data/gfx/zarnik.bmp", "svg": title_background(), "size": (640, 480), "opaque": True},
        {"name": "data/gfx/options.bmp", "svg": options_background(False), "size": (640, 480), "opaque": True},
        {"name": "data/gfx/cross.bmp", "svg": cross_sheet(), "size": (60, 120), "opaque": True},
        {"name": "data/gfx/flinterback.tga", "svg": flinter_background(), "size": (640, 640)},
        {"name": "data/gfx/zibberback.bmp", "svg": workshop_background(), "size": (640, 480), "opaque": True},
    ]
