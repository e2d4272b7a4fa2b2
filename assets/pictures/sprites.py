"""The blended pictures: pointer, splash logo, title buttons, slider knob, button sheet,
pens, cloud puff, and the drawing board's logo and cat sprites."""
import math

from common import (INK, COLOURS, FONT, document, linear, radial, star, printer, bubbly_text, place,
                    notes)

PEN_ORDER = ["red", "orange", "yellow", "green", "sky", "blue", "purple", "pink", "brown", "black"]


def mouse():
    return document(32, 32, (
        '<path d="M1,1 L1.6,24.5 L7.6,19 L11.8,28.6 L16.4,26.6 L12.3,17.2 L20.4,16.8 Z" '
        f'fill="#ffd31a" stroke="{INK}" stroke-width="2.2" stroke-linejoin="miter" stroke-miterlimit="10"/>'
        '<path d="M4,6 L4.3,17" stroke="#ffffff" stroke-width="2" stroke-linecap="round" opacity="0.8"/>'))


def vexa_logo():
    defs = (linear("vx", [(0, "#7fe7ff"), (0.5, "#5a8cff"), (1, "#b45aff")]) +
            radial("ball", [(0, "#fff8b0"), (0.7, "#ffc21a"), (1, "#ff8c1a")], fx=0.35, fy=0.35))
    body = ('<circle cx="200" cy="52" r="34" fill="url(#ball)" stroke="#ffffff" stroke-width="4"/>'
            '<circle cx="189" cy="45" r="4.5" fill="#2b2d42"/><circle cx="211" cy="45" r="4.5" fill="#2b2d42"/>'
            '<path d="M186,60 Q200,72 214,60" fill="none" stroke="#2b2d42" stroke-width="4" stroke-linecap="round"/>'
            + star(248, 18, 9, "#ffffff", "#ffffff", 1) + star(160, 92, 6, "#fff36b", "#fff36b", 1)
            + f'<text x="250" y="82" font-family="{FONT}" font-weight="bold" font-size="76" '
            'fill="url(#vx)" stroke="#ffffff" stroke-width="5" paint-order="stroke" '
            'stroke-linejoin="round" letter-spacing="4">VEXA</text>'
            f'<text x="370" y="104" font-family="{FONT}" font-weight="bold" font-size="15" fill="#ffffff" '
            'text-anchor="middle" letter-spacing="6">PLAY  STUDIO</text>')
    return document(640, 112, body, defs)


def card(w, h, border, fill_a, fill_b, hover, content, ident):
    glow = ""
    if hover:
        glow = (f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="30" fill="none" '
                'stroke="#fff36b" stroke-width="6"/>')
    sparkles = ""
    if hover:
        sparkles = (star(30, 34, 13, "#ffffff", INK, 2) + star(w - 30, h - 36, 11, "#fff36b", INK, 2)
                    + star(w - 36, 30, 8, "#ffffff", INK, 2))
    defs = linear(ident, [(0, fill_a), (1, fill_b)])
    return document(w, h, (
        f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="26" fill="url(#{ident})" '
        f'stroke="{INK}" stroke-width="5"/>'
        f'<rect x="16" y="16" width="{w - 32}" height="{h - 32}" rx="20" fill="none" '
        f'stroke="{border}" stroke-width="6"/>' + glow + content + sparkles), defs)


def easel_content(hover):
    # A drawing board on an easel with a cell picture of a flower, and a big crayon.
    cells = []
    flower = ["....rr.rr...", "...rrrrrrr..", "...rryyrrr..", "...rrrrrrr..", "....rr.rr...",
              "......g.....", "...gg.g.....", "....ggg.....", "......g.gg..", "......ggg...",
              "......g....."]
    cmap = {"r": COLOURS["pink"], "y": COLOURS["yellow"], "g": COLOURS["green"]}
    for r, row in enumerate(flower):
        for c, ch in enumerate(row):
            if ch in cmap:
                cells.append(f'<rect x="{62 + c * 12}" y="{60 + r * 12}" width="12" height="12" '
                             f'fill="{cmap[ch]}" stroke="{INK}" stroke-width="1"/>')
    grid = "".join(f'<path d="M{62 + i * 12},60 V192" stroke="#dde3f3" stroke-width="1"/>' for i in range(12)) + \
        "".join(f'<path d="M62,{60 + i * 12} H206" stroke="#dde3f3" stroke-width="1"/>' for i in range(12))
    lift = -4 if hover else 0
    return (f'<g transform="translate(0,{lift})">'
            f'<path d="M84,200 L60,262 M176,200 L200,262 M130,200 V256" stroke="{INK}" stroke-width="10" '
            'stroke-linecap="round"/>'
            f'<path d="M84,200 L60,262 M176,200 L200,262 M130,200 V256" stroke="#c98a4e" stroke-width="5" '
            'stroke-linecap="round"/>'
            f'<rect x="50" y="48" width="168" height="156" rx="8" fill="#9a5b2e" stroke="{INK}" stroke-width="4"/>'
            '<rect x="62" y="60" width="144" height="132" fill="#fffdf4"/>' + grid + "".join(cells) +
            f'<g transform="translate(188,150) rotate(35)">'
            f'<rect x="-9" y="-52" width="18" height="80" rx="3" fill="{COLOURS["blue"]}" stroke="{INK}" stroke-width="3.5"/>'
            f'<path d="M-9,28 L0,48 L9,28 Z" fill="#ffe0b0" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M-4,40 L0,48 L4,40 Z" fill="{COLOURS["blue"]}"/>'
            '<rect x="-9" y="-30" width="18" height="8" fill="#ffffff" opacity="0.6"/></g></g>')


def monster_content(hover):
    eye_dy = -3 if hover else 0
    return (f'<path d="M82,92 L64,38 L104,78 Z M178,92 L196,38 L156,78 Z" fill="#ffe0b0" stroke="{INK}" '
            'stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M60,250 C40,170 48,82 130,78 C212,82 220,170 200,250 Z" fill="#6bd34a" stroke="{INK}" '
            'stroke-width="5"/>'
            '<ellipse cx="100" cy="120" rx="10" ry="6" fill="#ffffff" opacity="0.5"/>'
            f'<circle cx="130" cy="{134 + eye_dy}" r="34" fill="#ffffff" stroke="{INK}" stroke-width="4.5"/>'
            f'<circle cx="{136}" cy="{138 + eye_dy}" r="16" fill="#3ab4f2" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="{138}" cy="{140 + eye_dy}" r="8" fill="{INK}"/>'
            f'<circle cx="{142}" cy="{134 + eye_dy}" r="4" fill="#ffffff"/>'
            f'<path d="M88,190 Q130,236 172,190 Z" fill="#c0204a" stroke="{INK}" stroke-width="4.5" '
            'stroke-linejoin="round"/>'
            '<path d="M104,196 L112,208 L120,198 M140,198 L148,208 L156,196" fill="#ffffff" '
            f'stroke="{INK}" stroke-width="2"/>'
            f'<circle cx="82" cy="178" r="7" fill="#ff9bd0" opacity="0.8"/><circle cx="178" cy="178" r="7" '
            'fill="#ff9bd0" opacity="0.8"/>'
            # A party hat on its head and a bow tie waiting beside it: monsters are dressed up here.
            f'<g transform="rotate(12 130 60)"><path d="M108,84 L130,30 L152,84 Z" fill="#ff6fb5" stroke="{INK}" '
            'stroke-width="4" stroke-linejoin="round"/>'
            '<path d="M118,60 H142 M113,72 H147" stroke="#ffffff" stroke-width="5"/>'
            f'<circle cx="130" cy="28" r="8" fill="#ffd31a" stroke="{INK}" stroke-width="3"/></g>'
            f'<g transform="translate(212,228) rotate(-15)">'
            f'<path d="M0,0 L-20,-12 V12 Z M0,0 L20,-12 V12 Z" fill="#3ab4f2" stroke="{INK}" stroke-width="3.5" '
            'stroke-linejoin="round"/>'
            f'<circle r="6" fill="#3ab4f2" stroke="{INK}" stroke-width="3"/></g>')


def title_buttons():
    out = []
    for hover in (False, True):
        suffix = "on" if hover else ""
        out.append({"name": f"data/gfx/btflinter{suffix}.tga", "size": (260, 280),
                    "svg": card(260, 280, "#ff8c1a", "#fff7d6" if not hover else "#ffffff",
                                "#ffd98a" if not hover else "#ffe9b0", hover, easel_content(hover), "cf")})
        out.append({"name": f"data/gfx/btmonster{suffix}.tga", "size": (260, 280),
                    "svg": card(260, 280, "#4cc43a", "#e3f9ff" if not hover else "#ffffff",
                                "#a8e6ff" if not hover else "#cdf2ff", hover, monster_content(hover), "cm")})
    return out


def knob():
    defs = radial("kn", [(0, "#fff3a0"), (0.6, "#ffb01a"), (1, "#ff7a1a")], fx=0.35, fy=0.3)
    return document(32, 40, (
        f'<rect x="2" y="2" width="28" height="36" rx="12" fill="url(#kn)" stroke="{INK}" stroke-width="3"/>'
        + notes(7, 9, 20, "#ffffff")), defs)


def badge(w, h, fill, content):
    return (f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="14" fill="{fill}" stroke="{INK}" '
            f'stroke-width="3.5"/>{content}')


def broom():
    return (f'<g transform="translate(30,28) rotate(35)">'
            f'<rect x="-3" y="-26" width="6" height="30" rx="2" fill="#c98a4e" stroke="{INK}" stroke-width="2.5"/>'
            f'<path d="M-11,4 H11 L15,22 H-15 Z" fill="#ffd31a" stroke="{INK}" stroke-width="2.5" '
            'stroke-linejoin="round"/>'
            f'<path d="M-8,10 L-10,21 M-3,10 L-4,21 M3,10 L4,21 M8,10 L10,21" stroke="#c98a1a" stroke-width="2"/>'
            f'<rect x="-12" y="2" width="24" height="5" rx="2" fill="#ef3b36" stroke="{INK}" stroke-width="2"/></g>'
            + star(12, 14, 5, "#ffffff", INK, 1.5) + star(47, 40, 4, "#ffffff", INK, 1.5)
            + star(14, 42, 3.5, "#fff36b", INK, 1.2))


def bin_drawing():
    return (f'<path d="M10,24 L15,74 H52 L57,24 Z" fill="#4cc43a" stroke="{INK}" stroke-width="3.5" '
            'stroke-linejoin="round"/>'
            f'<path d="M24,32 L26,66 M34,32 V66 M44,32 L42,66" stroke="#2f8f2a" stroke-width="4" '
            'stroke-linecap="round"/>'
            f'<rect x="5" y="14" width="57" height="11" rx="4" fill="#6bd34a" stroke="{INK}" stroke-width="3.5"/>'
            f'<path d="M25,14 V8 H42 V14" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>')


def arrow(w, h, left):
    if left:
        pts = f"{w - 3},6 {w - 3},{h - 6} 3,{h / 2}"
    else:
        pts = f"3,6 3,{h - 6} {w - 3},{h / 2}"
    return (f'<polygon points="{pts}" fill="#ff8c1a" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<polygon points="{pts}" fill="none" stroke="#ffd98a" stroke-width="1.5" '
            f'transform="translate({w / 2},{h / 2}) scale(0.6) translate({-w / 2},{-h / 2})"/>')


def plate():
    # The monster chooser's sign, the same for every monster: a golden plaque with a window
    # in which two googly eyes look out towards the arrows on either side, over a rainbow.
    rainbow = "".join(f'<path d="M{14 + i * 4},54 A{22 - i * 4},{20 - i * 4} 0 0 1 {58 - i * 4},54" fill="none" '
                      f'stroke="{col}" stroke-width="4"/>'
                      for i, col in enumerate(("#ef3b36", "#ffd31a", "#4cc43a", "#3ab4f2")))
    eye = lambda cx, px: (f'<circle cx="{cx}" cy="33" r="11" fill="#ffffff" stroke="{INK}" stroke-width="2.5"/>'
                          f'<circle cx="{cx + px}" cy="34" r="5" fill="{INK}"/>'
                          f'<circle cx="{cx + px + 1.5}" cy="31.5" r="1.8" fill="#ffffff"/>')
    return (f'<rect x="3" y="6" width="66" height="57" rx="12" fill="#ffd31a" stroke="{INK}" stroke-width="3.5"/>'
            f'<rect x="9" y="12" width="54" height="45" rx="8" fill="#bfefff" stroke="#e0a010" stroke-width="2"/>'
            f'<svg x="10" y="13" width="52" height="43" viewBox="10 13 52 43" overflow="hidden">{rainbow}</svg>'
            + eye(24, -5) + eye(48, 5)
            + star(36, 19, 4, "#ffffff", "#ffffff", 1)
            + '<circle cx="9" cy="11" r="2" fill="#fff7c4"/><circle cx="63" cy="58" r="2" fill="#e0a010"/>')


def button_sheet():
    items = [
        ((11, 110, 60, 57), badge(60, 57, "#8fe3ff", broom())),
        # The print button's badge is shorter than its rectangle: drawn at y 405, and
        # enlarged under the pointer, it ends above the bottom of the screen.
        ((88, 10, 79, 79), badge(79, 70, "#ffe9b0", printer(11, 6, 57))),
        ((177, 12, 67, 77), bin_drawing()),
        ((107, 105, 26, 69), arrow(26, 69, True)),
        ((133, 105, 72, 69), plate()),
        ((205, 105, 23, 69), arrow(23, 69, False)),
    ]
    body = "".join(place(x, y, w, h, w, h, content) for (x, y, w, h), content in items)
    return document(256, 256, body)


def pen(colour):
    defs = linear("pg", [(0, "#ffffff"), (1, colour)])
    return document(16, 16, (
        f'<rect x="0" y="0" width="16" height="16" rx="2.5" fill="{colour}"/>'
        '<rect x="1.5" y="1.5" width="13" height="13" rx="2" fill="url(#pg)" opacity="0.35"/>'
        f'<rect x="0.5" y="0.5" width="15" height="15" rx="2.5" fill="none" stroke="#000000" '
        'stroke-opacity="0.35" stroke-width="1"/>'
        '<rect x="3" y="3" width="4" height="2" rx="1" fill="#ffffff" opacity="0.6"/>'), defs)


def eraser_drawing(x, y, w, h):
    """An eraser lying on its side in the box (x, y, w, h)."""
    k = min(w / 34.0, h / 24.0)
    return (f'<g transform="translate({x + w / 2},{y + h / 2}) scale({k}) rotate(-25)">'
            f'<rect x="-16" y="-9" width="32" height="18" rx="4" fill="#ff9bd0" stroke="{INK}" stroke-width="2.5"/>'
            f'<rect x="2" y="-9" width="9" height="18" fill="#3ab4f2" stroke="{INK}" stroke-width="2.5"/></g>')


def eraser_pen():
    return document(16, 16, eraser_drawing(0, 1, 16, 14))


def pens():
    out = [{"name": f"data/gfx/pen{i}.tga", "size": (16, 16), "svg": pen(COLOURS[c])}
           for i, c in enumerate(PEN_ORDER)]
    out.append({"name": "data/gfx/pen10.tga", "size": (16, 16), "svg": eraser_pen()})
    return out


def puff(cx, cy, r, lumps, opacity, sparkles, seed):
    body = []
    for i in range(lumps):
        a = 2 * math.pi * (i / lumps) + seed
        rr = r * (0.55 + 0.12 * ((i * 7) % 3))
        body.append((cx + r * 0.62 * math.cos(a), cy + r * 0.55 * math.sin(a), rr))
    shadow = "".join(f'<circle cx="{x + 2:.1f}" cy="{y + 3:.1f}" r="{rr:.1f}" fill="#b8c4e0"/>'
                     for x, y, rr in body)
    light = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rr:.1f}" fill="#ffffff"/>' for x, y, rr in body)
    centre = f'<circle cx="{cx}" cy="{cy}" r="{r * 0.7:.1f}" fill="#ffffff"/>'
    stars = "".join(star(cx + d * math.cos(a), cy + d * math.sin(a), s, "#fff36b", INK, 1.2)
                    for d, a, s in sparkles)
    return (f'<g opacity="{opacity}"><g stroke="{INK}" stroke-width="5" fill="none">'
            + "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rr:.1f}"/>' for x, y, rr in body)
            + f'</g>{shadow}{light}{centre}</g>{stars}')


def cloud_sheet():
    frames = [
        puff(62, 62, 30, 6, 1.0, [], 0.3),
        puff(62, 62, 36, 8, 1.0, [(46, 0.5, 6), (47, 3.6, 5)], 0.1),
        puff(62, 62, 39, 9, 0.85, [(48, 1.2, 7), (47, 4.2, 7), (46, 2.6, 5)], 0.5),
        puff(62, 62, 40, 10, 0.65, [(49, 0.2, 7), (48, 2.2, 7), (49, 4.6, 7)], 0.9),
    ]
    body = "".join(place(124 * (i % 2), 124 * (i // 2), 124, 124, 124, 124, f) for i, f in enumerate(frames))
    return document(248, 248, body)


def flinter_logo():
    """186 by 81: the drawing board's name on a ribbon, with a pencil."""
    defs = linear("lg", [(0, "#ff6fb5"), (1, "#9146d8")])
    return (f'<defs>{defs}</defs>'
            f'<rect x="4" y="4" width="178" height="66" rx="20" fill="#ffffff" stroke="{INK}" stroke-width="4"/>'
            f'<g transform="translate(28,40) rotate(-35)">'
            f'<rect x="-6" y="-24" width="12" height="38" fill="#ffd31a" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M-6,14 L0,27 L6,14 Z" fill="#ffe0b0" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<rect x="-6" y="-31" width="12" height="8" rx="2" fill="#ff9bd0" stroke="{INK}" stroke-width="3"/></g>'
            + bubbly_text(112, 50, "Flinter", 34, "url(#lg)") +
            '<path d="M54,60 q10,8 20,0 t20,0 t20,0 t20,0 t20,0" fill="none" stroke="#ffd31a" '
            'stroke-width="4" stroke-linecap="round"/>'
            + star(168, 16, 6, "#fff36b", INK, 1.5))


def cat():
    """118 by 152: a friendly sitting cat; its left edge is left clear around y 70 to 120 so the
    pen frame beside it stays visible."""
    o = "#ff9f3a"
    return (f'<path d="M96,150 C120,140 118,108 104,100" fill="none" stroke="{INK}" stroke-width="14" '
            'stroke-linecap="round"/>'
            f'<path d="M96,150 C120,140 118,108 104,100" fill="none" stroke="{o}" stroke-width="8" '
            'stroke-linecap="round"/>'
            f'<path d="M30,150 C22,110 36,74 62,72 C88,74 100,110 94,150 Z" fill="{o}" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M48,150 C44,118 54,96 62,96 C70,96 80,118 76,150 Z" fill="#fff1dc"/>'
            f'<path d="M30,26 L34,2 L52,18 Z M94,26 L90,2 L72,18 Z" fill="{o}" stroke="{INK}" stroke-width="4" '
            'stroke-linejoin="round"/>'
            f'<path d="M36,20 L37,10 L45,17 Z M88,20 L87,10 L79,17 Z" fill="#ff9bd0"/>'
            f'<ellipse cx="62" cy="44" rx="38" ry="32" fill="{o}" stroke="{INK}" stroke-width="4"/>'
            '<path d="M44,20 l4,10 M62,14 v12 M80,20 l-4,10" stroke="#d8701a" stroke-width="4" stroke-linecap="round"/>'
            f'<ellipse cx="48" cy="42" rx="6" ry="8" fill="{INK}"/><ellipse cx="76" cy="42" rx="6" ry="8" fill="{INK}"/>'
            '<circle cx="50" cy="39" r="2.4" fill="#ffffff"/><circle cx="78" cy="39" r="2.4" fill="#ffffff"/>'
            f'<path d="M58,53 h8 l-4,5 z" fill="#ff6fb5" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
            f'<path d="M62,58 q-5,7 -10,2 M62,58 q5,7 10,2" fill="none" stroke="{INK}" stroke-width="2.5" '
            'stroke-linecap="round"/>'
            f'<path d="M30,52 h-16 M30,58 l-15,5 M94,52 h16 M94,58 l15,5" stroke="{INK}" stroke-width="2" '
            'stroke-linecap="round"/>'
            f'<ellipse cx="46" cy="148" rx="13" ry="6" fill="{o}" stroke="{INK}" stroke-width="3.5"/>'
            f'<ellipse cx="78" cy="148" rx="13" ry="6" fill="{o}" stroke="{INK}" stroke-width="3.5"/>')


def pictures():
    return ([{"name": "data/gfx/mouse.tga", "size": (32, 32), "svg": mouse()},
             {"name": "data/gfx/vexalogo.tga", "size": (640, 112), "svg": vexa_logo()},
             {"name": "data/gfx/note.tga", "size": (32, 40), "svg": knob()},
             {"name": "data/gfx/btns.tga", "size": (256, 256), "svg": button_sheet()},
             {"name": "data/gfx/cloud.tga", "size": (248, 248), "svg": cloud_sheet()}]
            + title_buttons() + pens())
