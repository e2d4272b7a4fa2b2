"""The parts each monster has for itself alone, and the bodies of the monsters added after the
first three. Every part is one piece (one eye, one ear, one foot) so that a child places them
one at a time; a part that comes in a left and a right form is drawn once, facing left, and
mirrored for the right. Each part returns (width, height, drawing in that frame)."""
from common import INK

WHITE = "#ffffff"


def outline(width=3.5):
    return f'stroke="{INK}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


def googly(cx, cy, r, pupil_dx=3, pupil_dy=3, iris=None):
    """A round googly eye: white ball, optional iris, black pupil and a shine."""
    iris_svg = ""
    if iris:
        iris_svg = f'<circle cx="{cx + pupil_dx}" cy="{cy + pupil_dy}" r="{r * 0.55:.1f}" fill="{iris}" {outline(2.5)}/>'
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{WHITE}" {outline()}/>' + iris_svg +
            f'<circle cx="{cx + pupil_dx}" cy="{cy + pupil_dy}" r="{r * (0.3 if iris else 0.45):.1f}" fill="{INK}"/>'
            f'<circle cx="{cx + pupil_dx + r * 0.2:.1f}" cy="{cy + pupil_dy - r * 0.22:.1f}" r="{max(2.0, r * 0.14):.1f}" '
            f'fill="{WHITE}"/>')


def mirrored(part):
    """The right-hand form of a left-hand part."""
    def right(c):
        w, h, svg = part(c)
        return w, h, f'<g transform="translate({w},0) scale(-1,1)">{svg}</g>'
    return right


def sided(part):
    """Names a left-hand part and its mirror as the pair NAME_left, NAME_right."""
    name = part.__name__
    part.__name__ = name + "_left"
    right = mirrored(part)
    right.__name__ = name + "_right"
    return part, right


def thick_line(d, colour, width):
    """A cartoon stroke: an ink line with a coloured line inside it."""
    return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width + 7}" stroke-linecap="round" '
            f'stroke-linejoin="round"/><path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


# ---- the green blob --------------------------------------------------------------------

def blob_eye(c):
    return 44, 44, googly(22, 22, 19, 5, 4)


def blob_horn(c):
    return 34, 44, (f'<path d="M6,42 C4,26 10,10 22,4 C26,14 30,28 28,42 Z" fill="#fff1c8" {outline()}/>'
                    f'<circle cx="21" cy="8" r="4" fill="#ffd31a" {outline(2.5)}/>')


def blob_fin(c):
    return 46, 50, (f'<path d="M44,46 C26,48 6,34 4,6 C18,10 34,20 44,30 Z" fill="{c["main"]}" {outline()}/>'
                    f'<path d="M38,40 L14,16 M40,34 L22,14 M34,44 L10,26" stroke="{c["dark"]}" stroke-width="3" '
                    'stroke-linecap="round"/>')


def blob_foot(c):
    toes = "".join(f'<circle cx="{x}" cy="30" r="8" fill="{c["main"]}" {outline(3)}/>' for x in (10, 26, 42))
    return 60, 42, (f'<path d="M14,36 C8,20 16,4 34,4 C50,4 58,18 56,36 Z" fill="{c["main"]}" {outline()}/>' + toes +
                    f'<path d="M4,36 H58" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>'
                    + "".join(f'<circle cx="{x}" cy="28" r="2.5" fill="{c["belly"]}"/>' for x in (8, 24, 40))
                    + f'<ellipse cx="40" cy="14" rx="7" ry="4" fill="{WHITE}" opacity="0.45"/>')


def blob_grin(c):
    return 74, 40, (f'<path d="M4,6 Q37,22 70,6 Q66,36 37,36 Q8,36 4,6 Z" fill="#a3173f" {outline()}/>'
                    f'<path d="M28,14 h12 v10 h-12 Z" fill="{WHITE}" {outline(2)}/>'
                    f'<path d="M14,10 Q12,4 8,4" fill="none" {outline(2.5)}/>'
                    f'<path d="M60,10 Q62,4 66,4" fill="none" {outline(2.5)}/>')


def blob_sprout(c):
    return 48, 56, (thick_line("M24,50 C24,40 22,30 24,20", "#4cc43a", 4) +
                    f'<path d="M24,24 C12,26 4,18 4,8 C16,6 24,14 24,24 Z" fill="#7be05a" {outline(3)}/>'
                    f'<path d="M24,20 C34,24 44,18 44,6 C32,4 24,10 24,20 Z" fill="#7be05a" {outline(3)}/>'
                    '<path d="M9,12 L22,22 M40,10 L27,19" stroke="#3f9a2a" stroke-width="2" stroke-linecap="round"/>')


def blob_daisy(c):
    petals = "".join(f'<ellipse cx="24" cy="13" rx="7" ry="10" transform="rotate({a} 24 24)" fill="{WHITE}" '
                     f'{outline(2.5)}/>' for a in range(0, 360, 45))
    return 48, 48, petals + f'<circle cx="24" cy="24" r="8" fill="#ffd31a" {outline(2.5)}/>'


# ---- the purple box --------------------------------------------------------------------

def box_eye(c):
    return 44, 40, (f'<rect x="3" y="3" width="38" height="34" rx="10" fill="{WHITE}" {outline()}/>'
                    f'<rect x="18" y="14" width="14" height="14" rx="3" fill="{INK}"/>'
                    f'<rect x="26" y="16" width="4" height="4" fill="{WHITE}"/>')


def box_bolt(c):
    return 34, 52, (f'<path d="M20,2 L6,28 H16 L10,50 L30,20 H19 L26,2 Z" fill="#ffd31a" {outline(3)}/>')


def box_dial(c):
    return 46, 52, (f'<rect x="26" y="12" width="16" height="28" rx="4" fill="#c6cbe0" {outline(3)}/>'
                    f'<circle cx="22" cy="26" r="19" fill="{c["accent"]}" {outline()}/>'
                    f'<circle cx="22" cy="26" r="10" fill="#fff3c4" {outline(2.5)}/>'
                    f'<path d="M22,26 L28,20" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')


def box_sneaker(c):
    return 70, 42, (f'<path d="M30,4 H50 V20 C62,22 68,28 66,34 H4 C2,24 14,18 30,18 Z" fill="{c["main"]}" '
                    f'{outline()}/>'
                    f'<path d="M3,34 H67 V38 Q67,40 64,40 H6 Q3,40 3,37 Z" fill="{WHITE}" {outline(3)}/>'
                    f'<path d="M30,12 L40,16 M30,18 L40,22" stroke="{WHITE}" stroke-width="3" stroke-linecap="round"/>'
                    f'<circle cx="14" cy="28" r="3" fill="{c["accent"]}"/>')


def box_grille(c):
    bars = "".join(f'<path d="M{x},10 V30" stroke="{INK}" stroke-width="2.5"/>' for x in range(16, 60, 9))
    return 72, 40, (f'<rect x="3" y="4" width="66" height="32" rx="10" fill="#c6cbe0" {outline()}/>'
                    f'<rect x="10" y="10" width="52" height="20" rx="5" fill="#8fe3ff"/>' + bars)


def box_key(c):
    return 56, 46, (f'<rect x="4" y="19" width="26" height="8" rx="3" fill="#c6cbe0" {outline(3)}/>'
                    f'<path d="M30,23 C30,4 52,2 52,14 C52,22 42,23 36,23 C42,23 52,24 52,32 C52,44 30,42 30,23 Z" '
                    f'fill="#ffd31a" {outline(3)}/>'
                    f'<circle cx="42" cy="14" r="3" fill="#e0a010"/><circle cx="42" cy="32" r="3" fill="#e0a010"/>')


def box_bulb(c):
    return 40, 62, (thick_line("M20,56 C26,48 14,44 20,34", "#c6cbe0", 3) +
                    f'<circle cx="20" cy="16" r="13" fill="#fff36b" {outline(3)}/>'
                    f'<rect x="14" y="26" width="12" height="8" rx="2" fill="#9aa0b4" {outline(2.5)}/>'
                    f'<path d="M14,10 Q18,6 22,8" fill="none" stroke="{WHITE}" stroke-width="3" stroke-linecap="round"/>')


# ---- the orange one --------------------------------------------------------------------

def tall_eye(c):
    return 44, 44, (googly(22, 24, 18, 2, 4, c["iris"]) +
                    f'<path d="M4,22 A18,18 0 0 1 40,22 Z" fill="{c["main"]}" {outline(3)}/>'
                    f'<path d="M8,14 l-4,-6 M16,9 l-2,-7 M28,9 l2,-7 M36,14 l4,-6" {outline(2.5)}/>')


def tall_ram(c):
    return 48, 48, (f'<g transform="translate(4,4) scale(0.83)"><path d="M40,44 C46,30 42,8 24,6 C8,6 2,22 10,32 C16,40 28,36 28,26 C28,18 18,18 18,24" '
                    f'fill="none" stroke="{INK}" stroke-width="15" stroke-linecap="round"/>'
                    f'<path d="M40,44 C46,30 42,8 24,6 C8,6 2,22 10,32 C16,40 28,36 28,26 C28,18 18,18 18,24" '
                    'fill="none" stroke="#fff1c8" stroke-width="9" stroke-linecap="round"/>'
                    '<path d="M34,12 l4,6 M22,10 l0,7 M12,16 l5,4" stroke="#d8b070" stroke-width="2.5"/></g>')


def tall_bat_ear(c):
    return 40, 58, (f'<path d="M36,54 C20,54 8,44 4,4 C16,12 30,24 38,36 Z" fill="{c["main"]}" {outline()}/>'
                    f'<path d="M32,46 C20,44 14,34 12,16 C20,22 28,30 32,38 Z" fill="#ff9bd0"/>')


def tall_claw(c):
    nails = "".join(f'<path d="M{x},34 l{dx},10 l6,-8 Z" fill="{WHITE}" {outline(2.5)}/>' for x, dx in
                    ((8, -4), (24, -2), (40, 0)))
    return 62, 48, (nails + f'<path d="M22,4 H38 V20 C52,20 58,28 56,36 H4 C2,26 10,20 22,20 Z" '
                    f'fill="{c["main"]}" {outline()}/>'
                    f'<path d="M20,28 V34 M34,28 V34" stroke="{c["dark"]}" stroke-width="3" stroke-linecap="round"/>')


def tall_snaggle(c):
    return 70, 44, (f'<path d="M4,8 Q35,18 66,8 Q62,36 35,36 Q8,36 4,8 Z" fill="#a3173f" {outline()}/>'
                    f'<path d="M18,12 L22,26 L28,14 Z" fill="{WHITE}" {outline(2.5)}/>'
                    f'<path d="M42,35 L47,22 L52,33 Z" fill="{WHITE}" {outline(2.5)}/>'
                    f'<path d="M30,30 Q35,26 40,30" fill="none" stroke="#ff6f91" stroke-width="4" stroke-linecap="round"/>')


def tall_tuft(c):
    return 54, 40, (f'<path d="M6,38 C2,26 10,14 16,18 C14,6 24,0 28,10 C32,0 44,4 40,16 C48,12 54,26 48,38 Z" '
                    f'fill="{c["dark"]}" {outline()}/>'
                    f'<path d="M18,30 C18,24 22,20 26,22 M32,30 C32,24 36,22 40,24" fill="none" stroke="{c["main"]}" '
                    'stroke-width="3" stroke-linecap="round"/>')


def tall_wing(c):
    return 62, 52, (f'<path d="M60,18 C44,2 18,2 4,10 C10,16 10,22 6,28 C14,28 18,32 18,40 C26,36 32,40 34,48 '
                    f'C40,40 50,34 60,34 Z" fill="#b25aff" {outline()}/>'
                    f'<path d="M58,22 L20,14 M58,26 L28,30 M58,30 L36,42" stroke="#7a32c8" stroke-width="2.5" '
                    'stroke-linecap="round"/>')


# ---- the blue fuzzball ---------------------------------------------------------------------

def fuzz_body(c, w, h):
    import math
    cx, cy, rx, ry, n = w / 2, h / 2 + 4, w / 2 - 8, h / 2 - 12, 28
    pts = []
    for i in range(n * 2):
        a = 2 * math.pi * i / (n * 2)
        k = 1.0 if i % 2 == 0 else 0.93
        pts.append(f"{cx + rx * k * math.cos(a):.1f},{cy + ry * k * math.sin(a):.1f}")
    return (f'<polygon points="{" ".join(pts)}" fill="{c["main"]}" {outline(5)}/>'
            f'<ellipse cx="{cx}" cy="{cy + ry * 0.35:.1f}" rx="{rx * 0.55:.1f}" ry="{ry * 0.45:.1f}" fill="{c["belly"]}"/>'
            + "".join(f'<path d="M{x:.1f},{y:.1f} q6,-8 12,0" fill="none" stroke="{c["dark"]}" stroke-width="3" '
                      f'stroke-linecap="round"/>' for x, y in ((cx - rx * 0.7, cy - ry * 0.3), (cx + rx * 0.5, cy - ry * 0.5),
                                                                (cx - rx * 0.2, cy - ry * 0.75), (cx + rx * 0.65, cy + ry * 0.2)))
            + f'<ellipse cx="{cx - rx * 0.45:.1f}" cy="{cy - ry * 0.6:.1f}" rx="16" ry="9" fill="{WHITE}" opacity="0.4"/>')


def fuzz_eye(c):
    return 52, 52, (googly(26, 26, 23, 3, 2, c["iris"]) +
                    f'<circle cx="17" cy="16" r="3" fill="{WHITE}"/>')


def fuzz_antenna(c):
    return 44, 62, (thick_line("M34,56 C34,44 16,46 14,32 C12,20 26,18 26,28", c["dark"], 3) +
                    f'<circle cx="12" cy="12" r="10" fill="#ff6fb5" {outline(3)}/>'
                    f'<circle cx="9" cy="9" r="3" fill="{WHITE}"/>'
                    f'<path d="M14,21 L14,30" stroke="{INK}" stroke-width="3"/>')


def fuzz_ear(c):
    return 44, 44, (f'<circle cx="22" cy="22" r="19" fill="{c["main"]}" {outline()}/>'
                    f'<circle cx="22" cy="22" r="11" fill="#ff9bd0"/>')


def fuzz_paw(c):
    return 58, 48, (f'<rect x="18" y="2" width="22" height="24" rx="6" fill="{c["main"]}" {outline()}/>'
                    f'<ellipse cx="29" cy="32" rx="26" ry="13" fill="{c["main"]}" {outline()}/>'
                    f'<ellipse cx="29" cy="36" rx="9" ry="5" fill="#ff9bd0"/>'
                    + "".join(f'<circle cx="{x}" cy="27" r="3.5" fill="#ff9bd0"/>' for x in (17, 29, 41)))


def fuzz_arm(c):
    return 52, 62, (thick_line("M42,52 C32,50 20,42 18,26", c["main"], 11) +
                    f'<circle cx="16" cy="18" r="13" fill="{c["accent"]}" {outline()}/>'
                    f'<circle cx="26" cy="10" r="6" fill="{c["accent"]}" {outline(3)}/>'
                    f'<path d="M32,46 l-4,4 M26,40 l-5,3" stroke="{c["dark"]}" stroke-width="2.5" stroke-linecap="round"/>')


def fuzz_teeth(c):
    return 62, 42, (f'<path d="M4,6 Q31,14 58,6 Q54,38 31,38 Q8,38 4,6 Z" fill="#a3173f" {outline()}/>'
                    f'<path d="M20,10 H30 V24 H20 Z M32,10 H42 V24 H32 Z" fill="{WHITE}" {outline(2.5)}/>'
                    f'<ellipse cx="31" cy="32" rx="10" ry="4" fill="#ff6f91"/>')


def fuzz_curl(c):
    return 44, 50, (f'<path d="M22,42 C4,40 2,18 16,10 C28,4 40,14 34,24 C30,30 22,28 22,22" fill="none" '
                    f'stroke="{INK}" stroke-width="13" stroke-linecap="round"/>'
                    f'<path d="M22,42 C4,40 2,18 16,10 C28,4 40,14 34,24 C30,30 22,28 22,22" fill="none" '
                    f'stroke="{c["dark"]}" stroke-width="7" stroke-linecap="round"/>')


def fuzz_bow(c):
    return 58, 36, (f'<path d="M29,18 C18,2 4,4 4,18 C4,32 18,34 29,18 Z M29,18 C40,2 54,4 54,18 C54,32 40,34 29,18 Z" '
                    f'fill="#ff6fb5" {outline(3)}/>'
                    f'<circle cx="29" cy="18" r="7" fill="#ff9bd0" {outline(3)}/>'
                    + "".join(f'<circle cx="{x}" cy="{y}" r="2.2" fill="{WHITE}"/>' for x, y in
                              ((12, 14), (16, 24), (46, 14), (42, 24))))


# ---- the pink pear ---------------------------------------------------------------------

def pear_body(c, w, h):
    return (f'<path d="M{w / 2},8 C{w * 0.78},8 {w * 0.74},{h * 0.36} {w * 0.88},{h * 0.56} '
            f'C{w + 2},{h * 0.76} {w * 0.9},{h - 6} {w / 2},{h - 6} C{w * 0.1},{h - 6} -2,{h * 0.76} {w * 0.12},{h * 0.56} '
            f'C{w * 0.26},{h * 0.36} {w * 0.22},8 {w / 2},8 Z" fill="{c["main"]}" {outline(5)}/>'
            f'<ellipse cx="{w / 2}" cy="{h * 0.74}" rx="{w * 0.3}" ry="{h * 0.17}" fill="{c["belly"]}"/>'
            + "".join(f'<circle cx="{w * x:.1f}" cy="{h * y:.1f}" r="{r}" fill="{WHITE}" opacity="0.5"/>'
                      for x, y, r in ((0.2, 0.66, 6), (0.82, 0.7, 8), (0.74, 0.5, 4)))
            + f'<ellipse cx="{w * 0.4:.1f}" cy="{h * 0.12:.1f}" rx="10" ry="7" fill="{WHITE}" opacity="0.45"/>')


def pear_eye(c):
    return 44, 48, (googly(22, 28, 17, 2, 3, c["iris"]) +
                    f'<path d="M8,16 l-5,-7 M16,12 l-2,-9 M28,12 l2,-9 M36,16 l5,-7" {outline(3)}/>')


def pear_wink(c):
    return 44, 34, (f'<path d="M4,12 Q22,30 40,12" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
                    f'<path d="M10,20 l-6,6 M22,24 v7 M34,20 l6,6" {outline(3)}/>')


def pear_horn(c):
    return 32, 58, (f'<path d="M4,54 L16,4 L28,54 Z" fill="#fff3a0" {outline()}/>'
                    '<path d="M8,44 L24,36 M10,32 L22,26 M12,20 L20,16" stroke="#ffb01a" stroke-width="3" '
                    'stroke-linecap="round"/>')


def pear_bunny_ear(c):
    return 34, 70, (f'<path d="M22,68 C4,60 0,24 10,6 C18,-2 28,10 30,30 C32,48 30,60 22,68 Z" fill="{c["main"]}" '
                    f'{outline()}/>'
                    f'<path d="M20,58 C10,50 8,26 13,14 C18,10 23,20 24,32 C25,44 24,52 20,58 Z" fill="#ffd1e8"/>')


def pear_flipper(c):
    return 64, 36, (f'<path d="M40,4 C52,6 62,16 60,28 C50,34 20,34 4,26 C8,16 22,6 40,4 Z" fill="{c["dark"]}" '
                    f'{outline()}/>'
                    f'<path d="M22,26 C26,20 34,14 44,12 M36,28 C40,22 46,18 54,18" fill="none" stroke="{c["main"]}" '
                    'stroke-width="3" stroke-linecap="round"/>')


def pear_tentacle(c):
    suckers = "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="{c["belly"]}" {outline(1.5)}/>' for x, y in
                      ((36, 44), (27, 38), (20, 29), (17, 19)))
    return 56, 60, (thick_line("M46,50 C28,50 14,40 14,22 C14,10 26,8 28,16", c["main"], 10) + suckers)


def pear_kiss(c):
    return 48, 36, (f'<path d="M24,10 C20,2 4,2 4,14 C4,24 16,30 24,34 C32,30 44,24 44,14 C44,2 28,2 24,10 Z" '
                    f'fill="#ef3b36" {outline()}/>'
                    '<path d="M10,17 Q24,22 38,17" fill="none" stroke="#a3173f" stroke-width="3" stroke-linecap="round"/>'
                    f'<ellipse cx="14" cy="11" rx="4" ry="2.5" fill="{WHITE}" opacity="0.7"/>')


def pear_heart(c):
    return 36, 32, (f'<path d="M18,8 C14,0 2,2 3,12 C4,20 12,25 18,30 C24,25 32,20 33,12 C34,2 22,0 18,8 Z" '
                    f'fill="#ff6fb5" {outline(3)}/>'
                    f'<circle cx="11" cy="10" r="3" fill="{WHITE}" opacity="0.8"/>')


def pear_tiara(c):
    return 70, 40, (f'<path d="M4,36 C10,22 16,18 20,22 L26,8 L35,20 L44,8 L50,22 C54,18 60,22 66,36 Z" '
                    f'fill="#c6cbe0" {outline(3)}/>'
                    f'<circle cx="35" cy="10" r="6" fill="#3ab4f2" {outline(2.5)}/>'
                    f'<circle cx="20" cy="26" r="3.5" fill="#ff6fb5" {outline(2)}/>'
                    f'<circle cx="50" cy="26" r="3.5" fill="#ff6fb5" {outline(2)}/>')


# ---- the teal dino ---------------------------------------------------------------------

def dino_body(c, w, h):
    return (f'<path d="M14,{h - 6} C2,{h * 0.5} {w * 0.18},12 {w / 2},12 C{w * 0.82},12 {w - 2},{h * 0.5} '
            f'{w - 14},{h - 6} Z" fill="{c["main"]}" {outline(5)}/>'
            f'<path d="M{w * 0.24},{h - 8} C{w * 0.24},{h * 0.6} {w * 0.76},{h * 0.6} {w * 0.76},{h - 8} Z" '
            f'fill="{c["belly"]}"/>'
            + "".join(f'<path d="M{w * 0.3:.1f},{h * y:.1f} H{w * 0.7:.1f}" stroke="{c["dark"]}" stroke-width="3" '
                      'stroke-linecap="round" opacity="0.6"/>' for y in (0.76, 0.84))
            + "".join(f'<circle cx="{w * x:.1f}" cy="{h * y:.1f}" r="{r}" fill="{c["dark"]}" opacity="0.55"/>'
                      for x, y, r in ((0.22, 0.46, 9), (0.3, 0.3, 6), (0.8, 0.44, 8), (0.7, 0.26, 5), (0.14, 0.7, 6)))
            + f'<ellipse cx="{w * 0.36:.1f}" cy="{h * 0.14:.1f}" rx="16" ry="8" fill="{WHITE}" opacity="0.45"/>')


def dino_eye(c):
    return 42, 42, (f'<circle cx="21" cy="21" r="18" fill="#fff36b" {outline()}/>'
                    f'<ellipse cx="23" cy="22" rx="5" ry="12" fill="{INK}"/>'
                    f'<circle cx="27" cy="15" r="3" fill="{WHITE}"/>')


def dino_horn(c):
    return 40, 52, (f'<path d="M10,50 C6,34 10,14 34,4 C26,18 26,36 30,50 Z" fill="#fff1c8" {outline()}/>'
                    '<path d="M12,38 Q20,36 27,40 M14,26 Q22,24 28,28" fill="none" stroke="#d8b070" stroke-width="2.5"/>')


def dino_crest(c):
    spikes = "".join(f'<path d="M{x},40 L{x + 12},{y} L{x + 24},40 Z" fill="{c["accent"]}" {outline(3)}/>' for x, y in
                     ((4, 16), (24, 4), (44, 10), (64, 20)))
    return 92, 44, spikes


def dino_foot(c):
    claws = "".join(f'<path d="M{x},30 l-6,10 h10 Z" fill="{WHITE}" {outline(2.5)}/>' for x in (12, 28, 44))
    return 62, 44, (claws + f'<path d="M18,4 H42 V18 C54,18 60,26 58,36 H6 C4,24 10,18 18,18 Z" fill="{c["main"]}" '
                    f'{outline()}/>'
                    + "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="{c["dark"]}" opacity="0.7"/>' for x, y in
                              ((26, 12), (34, 26), (46, 24))))


def dino_arm(c):
    return 44, 46, (thick_line("M35,37 C28,34 22,30 18,20", c["main"], 9) +
                    f'<path d="M18,20 l-12,-6 M18,20 l-8,-14 M18,20 l0,-16" {outline(8)}/>'
                    f'<path d="M18,20 l-12,-6 M18,20 l-8,-14 M18,20 l0,-16" stroke="{c["main"]}" stroke-width="3" '
                    'stroke-linecap="round"/>')


def dino_grin(c):
    teeth = "".join(f'<path d="M{x},9 l4,8 l4,-8 Z" fill="{WHITE}" {outline(1.5)}/>' for x in range(12, 66, 10))
    return 84, 40, (f'<path d="M4,6 Q42,14 80,6 Q74,36 42,36 Q10,36 4,6 Z" fill="#a3173f" {outline()}/>' + teeth +
                    '<path d="M28,30 Q42,22 56,30" fill="none" stroke="#ff6f91" stroke-width="5" stroke-linecap="round"/>')


def dino_tail(c):
    return 84, 52, (thick_line("M10,40 C30,44 58,36 72,14", c["main"], 12) +
                    "".join(f'<path d="M{x},{y} l{dx},{dy} l{ex},{ey} Z" fill="{c["accent"]}" {outline(2.5)}/>'
                            for x, y, dx, dy, ex, ey in ((28, 36, 6, -14, 8, 12), (46, 30, 10, -12, 4, 14),
                                                          (62, 20, 12, -8, 0, 14))))


def dino_egg(c):
    return 38, 46, (f'<ellipse cx="19" cy="25" rx="16" ry="19" fill="#fff7e8" {outline()}/>'
                    f'<path d="M4,24 L10,18 L15,25 L20,17 L25,25 L30,18 L35,24" fill="none" stroke="{INK}" '
                    'stroke-width="2.5" stroke-linejoin="round"/>'
                    + "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="{c["main"]}"/>' for x, y in
                              ((12, 34), (24, 36), (20, 12))))


# ---- the yellow bumblebee ----------------------------------------------------------------

def bee_body(c, w, h):
    cx, cy, rx, ry = w / 2, h / 2 + 2, w / 2 - 6, h / 2 - 8
    stripes = "".join(f'<path d="M0,{h * y:.1f} Q{cx},{h * y + 18:.1f} {w},{h * y:.1f} V{h * y + 26:.1f} '
                      f'Q{cx},{h * y + 44:.1f} 0,{h * y + 26:.1f} Z" fill="{c["dark"]}"/>' for y in (0.38, 0.66))
    return (f'<defs><clipPath id="beebody"><ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"/></clipPath></defs>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{c["main"]}"/>'
            f'<g clip-path="url(#beebody)">{stripes}</g>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="none" {outline(5)}/>'
            f'<ellipse cx="{cx - rx * 0.42:.1f}" cy="{cy - ry * 0.7:.1f}" rx="18" ry="9" fill="{WHITE}" opacity="0.5"/>')


def bee_eye(c):
    heart = ('M23,20 C21,15 13,15 13,22 C13,27 19,30 23,34 C27,30 33,27 33,22 C33,15 25,15 23,20 Z')
    return 46, 46, (f'<circle cx="23" cy="23" r="20" fill="{WHITE}" {outline()}/>'
                    f'<path d="{heart}" fill="#ef3b36" {outline(2)}/>'
                    f'<circle cx="18" cy="20" r="2.5" fill="{WHITE}"/>')


def bee_antenna(c):
    from common import star
    return 40, 60, (thick_line("M30,52 C30,40 16,36 16,24", INK, 1.5) + star(16, 16, 11, "#ff6fb5", INK, 2.5))


def bee_wing(c):
    return 60, 50, (f'<path d="M56,40 C40,46 8,40 4,22 C2,8 18,2 30,8 C44,14 54,28 56,40 Z" fill="#d8f4ff" {outline()}/>'
                    '<path d="M52,38 C40,30 26,22 12,16 M50,40 C38,38 24,34 14,30" fill="none" stroke="#8fcfee" '
                    'stroke-width="2.5" stroke-linecap="round"/>'
                    f'<ellipse cx="20" cy="14" rx="7" ry="4" fill="{WHITE}"/>')


def bee_arm(c):
    fingers = "".join(f'<ellipse cx="{x}" cy="{y}" rx="4.5" ry="7" transform="rotate({a} {x} {y})" fill="{WHITE}" '
                      f'{outline(2.5)}/>' for x, y, a in ((10, 16, -40), (16, 11, -15), (24, 10, 10)))
    return 52, 54, (thick_line("M42,44 L32,38 L23,26", c["dark"], 5) + fingers +
                    f'<circle cx="21" cy="23" r="10" fill="{WHITE}" {outline(3)}/>')


def bee_shoe(c):
    return 56, 40, (f'<rect x="24" y="4" width="10" height="16" rx="3" fill="{c["dark"]}" {outline(3)}/>'
                    f'<path d="M4,32 C4,18 18,16 28,18 C42,18 52,22 52,30 V34 H4 Z" fill="#ef3b36" {outline()}/>'
                    f'<path d="M4,34 H52" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>'
                    f'<ellipse cx="16" cy="24" rx="6" ry="3" fill="{WHITE}" opacity="0.6"/>')


def bee_smile(c):
    return 56, 32, (f'<path d="M6,6 Q28,14 50,6 Q46,28 28,28 Q10,28 6,6 Z" fill="#a3173f" {outline()}/>'
                    f'<path d="M20,22 Q28,16 36,22 Q28,28 20,22 Z" fill="#ff6f91"/>'
                    f'<path d="M4,4 Q2,10 6,12 M52,4 Q54,10 50,12" fill="none" {outline(2.5)}/>')


def bee_stinger(c):
    return 40, 34, (f'<path d="M4,6 C14,2 22,10 36,17 C22,24 14,32 4,28 C8,22 8,12 4,6 Z" fill="{c["dark"]}" {outline()}/>'
                    f'<path d="M10,10 C14,14 14,22 10,25" fill="none" stroke="{c["main"]}" stroke-width="3" '
                    'stroke-linecap="round"/>')


def bee_honey(c):
    return 48, 50, (f'<path d="M8,18 C2,30 6,46 24,46 C42,46 46,30 40,18 Z" fill="#ffb01a" {outline()}/>'
                    f'<rect x="6" y="10" width="36" height="10" rx="4" fill="#9a5b2e" {outline(3)}/>'
                    f'<path d="M14,20 Q14,30 18,30 Q20,30 20,20" fill="#ffd31a" {outline(2)}/>'
                    f'<rect x="20" y="3" width="8" height="9" rx="2" fill="#ef3b36" {outline(2.5)}/>'
                    f'<ellipse cx="30" cy="34" rx="5" ry="3" fill="{WHITE}" opacity="0.6"/>')


def bee_tulip(c):
    return 40, 60, (thick_line("M20,54 V30", "#4cc43a", 3) +
                    f'<path d="M20,46 C10,46 4,40 4,34 C12,34 18,38 20,46 Z" fill="#7be05a" {outline(2.5)}/>'
                    f'<path d="M6,8 L13,16 L20,4 L27,16 L34,8 C36,24 30,32 20,32 C10,32 4,24 6,8 Z" fill="#ff6fb5" '
                    f'{outline(3)}/>')
