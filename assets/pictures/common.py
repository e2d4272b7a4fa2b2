"""Shared elements of the game's drawings: the SVG document frame, the palette and a few
small pictures (speaker, note, gear, printer, star) that more than one screen uses."""

INK = "#2b2d42"          # the outline colour of every cartoon shape
FONT = "DejaVu Sans"

COLOURS = {
    "red": "#ef3b36", "orange": "#ff8c1a", "yellow": "#ffd31a", "green": "#4cc43a",
    "sky": "#3ab4f2", "blue": "#2f55d4", "purple": "#9146d8", "pink": "#ff6fb5",
    "brown": "#9a5b2e", "black": "#262626",
}


def document(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def place(x, y, w, h, inner_w, inner_h, body):
    """Draws body, made in its own inner_w by inner_h frame, into the rectangle (x, y, w, h)."""
    return (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="0 0 {inner_w} {inner_h}" '
            f'overflow="hidden">{body}</svg>')


def linear(ident, stops, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{ident}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def radial(ident, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<radialGradient id="{ident}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}">'
            f'{s}</radialGradient>')


def star(cx, cy, r, fill="#ffe14d", stroke=INK, width=2, points=5, inner=0.45, rot=-90):
    import math
    pts = []
    for i in range(points * 2):
        rad = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + rad * math.cos(a):.2f},{cy + rad * math.sin(a):.2f}")
    return (f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{width}" stroke-linejoin="round"/>')


def speaker(x, y, s, waves, colour="#ffffff"):
    """A loudspeaker s pixels high with its left edge at x and top at y, and 0 to 3 sound waves."""
    k = s / 40.0
    body = (f'<path d="M{x},{y + 13 * k} h{9 * k} l{11 * k},{-11 * k} v{36 * k} '
            f'l{-11 * k},{-11 * k} h{-9 * k} z" fill="{colour}" stroke="{INK}" '
            f'stroke-width="{2.5 * k}" stroke-linejoin="round"/>')
    arcs = ""
    for i in range(waves):
        r = (8 + 7 * i) * k
        cx, cy = x + 22 * k, y + 20 * k
        arcs += (f'<path d="M{cx + r * 0.6},{cy - r * 0.8} A{r},{r} 0 0 1 {cx + r * 0.6},{cy + r * 0.8}" '
                 f'fill="none" stroke="{INK}" stroke-width="{3 * k}" stroke-linecap="round"/>')
    return body + arcs


def notes(x, y, s, colour="#9146d8"):
    """Two beamed musical notes, s pixels high, top-left at (x, y)."""
    k = s / 40.0
    return (f'<g transform="translate({x},{y}) scale({k})">'
            f'<path d="M12,8 L34,2 V30" fill="none" stroke="{INK}" stroke-width="9" '
            f'stroke-linejoin="round"/>'
            f'<path d="M12,8 L34,2 V30 M12,8 V34" fill="none" stroke="{colour}" stroke-width="5" '
            f'stroke-linejoin="round"/>'
            f'<ellipse cx="8" cy="34" rx="7" ry="5.5" transform="rotate(-20 8 34)" fill="{colour}" '
            f'stroke="{INK}" stroke-width="2.5"/>'
            f'<ellipse cx="30" cy="30" rx="7" ry="5.5" transform="rotate(-20 30 30)" fill="{colour}" '
            f'stroke="{INK}" stroke-width="2.5"/></g>')


def gear(cx, cy, r, fill="#ffb43a", teeth=8):
    import math
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rad = r if (i % 4) in (0, 1) else r * 0.78
        pts.append(f"{cx + rad * math.cos(a):.2f},{cy + rad * math.sin(a):.2f}")
    return (f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{INK}" stroke-width="3" '
            f'stroke-linejoin="round"/><circle cx="{cx}" cy="{cy}" r="{r * 0.3}" fill="#fff7e0" '
            f'stroke="{INK}" stroke-width="3"/>')


def printer(x, y, s, face=True):
    """A printer s pixels wide with a sheet coming out of it; top-left at (x, y)."""
    k = s / 60.0
    sheet_face = ""
    if face:
        sheet_face = (f'<circle cx="26" cy="14" r="3" fill="{INK}"/><circle cx="34" cy="14" r="3" '
                      f'fill="{INK}"/><path d="M24,20 Q30,26 36,20" fill="none" stroke="{INK}" '
                      f'stroke-width="2.5" stroke-linecap="round"/>')
    return (f'<g transform="translate({x},{y}) scale({k})">'
            f'<rect x="16" y="2" width="28" height="26" fill="#ffffff" stroke="{INK}" stroke-width="3"/>'
            f'{sheet_face}'
            f'<rect x="3" y="24" width="54" height="24" rx="6" fill="#5ab0ff" stroke="{INK}" '
            f'stroke-width="3"/><circle cx="48" cy="32" r="3" fill="#7be05a" stroke="{INK}" '
            f'stroke-width="1.5"/>'
            f'<rect x="13" y="40" width="34" height="18" fill="#ffffff" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M18,47 h24 M18,52 h16" stroke="#9aa0b4" stroke-width="2.5"/></g>')


def screen_full(x, y, s):
    """A computer screen with four arrows pointing to its corners: full screen."""
    k = s / 60.0
    arrow = ('<path d="M0,0 l10,0 l-3.5,3.5 l6,6 l-3,3 l-6,-6 l-3.5,3.5 z" fill="#ff8c1a" '
             f'stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>')
    corners = "".join(f'<g transform="translate({cx},{cy}) rotate({r})">{arrow}</g>'
                      for cx, cy, r in ((8, 6, 0), (52, 6, 90), (52, 40, 180), (8, 40, 270)))
    return (f'<g transform="translate({x},{y}) scale({k})">'
            f'<rect x="3" y="1" width="54" height="44" rx="5" fill="#3a3f58" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="7" y="5" width="46" height="36" rx="2" fill="#8fe3ff"/>'
            f'{corners}'
            f'<path d="M24,45 L22,54 H38 L36,45" fill="#c6cbe0" stroke="{INK}" stroke-width="3" '
            f'stroke-linejoin="round"/></g>')


def tick(x, y, s, colour="#2fbf3a"):
    """A big check mark in an s by s square."""
    k = s / 50.0
    return (f'<g transform="translate({x},{y}) scale({k})">'
            f'<path d="M7,27 L20,40 L44,9" fill="none" stroke="{INK}" stroke-width="13" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M7,27 L20,40 L44,9" fill="none" stroke="{colour}" stroke-width="7.5" '
            f'stroke-linecap="round" stroke-linejoin="round"/></g>')


def bubbly_text(x, y, text, size, fill, anchor="middle", outline=INK, extra=""):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-weight="bold" font-size="{size}" '
            f'text-anchor="{anchor}" stroke="{outline}" stroke-width="{size * 0.16:.1f}" '
            f'stroke-linejoin="round" paint-order="stroke" fill="{fill}" {extra}>{text}</text>')
