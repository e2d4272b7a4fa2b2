"""The monster kits: for each monster a body and its parts, drawn here, packed into the
monster's picture sheet, laid out in the parts tray, and written as the kit INI files.

Layout rules the game relies on: the body lies in the sheet exactly where it stands on the
screen; the tray places lie in the left strip (x below 250) and clear of the clear button at
(202, 420); the body stays clear of the arrows and plate (top right), the bin (bottom right)
and the print button (286, 405). Saved monsters store part numbers: a kit's parts keep their
numbers and sheet rectangles, and new parts go at the end of its list."""
import os

import numpy as np

import creatures as cr
from common import INK, document, place

SHEET_W, SHEET_H = 640, 480
TRAY_LEFT, TRAY_RIGHT, TRAY_TOP, TRAY_BOTTOM = 6, 244, 6, 476
CLEAR_BUTTON_X, CLEAR_BUTTON_Y = 196, 410   # keep tray parts left of or above this corner
GAP = 4


def outline(width=3.5):
    return f'stroke="{INK}" stroke-width="{width}" stroke-linejoin="round"'


# ---- parts: each returns (width, height, drawing in that frame) -------------------------

def eye_single(c):
    return 56, 56, (f'<circle cx="28" cy="28" r="25" fill="#ffffff" {outline()}/>'
                    f'<circle cx="31" cy="30" r="12" fill="{c["iris"]}" {outline(2.5)}/>'
                    f'<circle cx="32" cy="31" r="6" fill="{INK}"/><circle cx="35" cy="26" r="3" fill="#ffffff"/>')


def eyes_pair(c):
    one = lambda x: (f'<ellipse cx="{x}" cy="22" rx="19" ry="20" fill="#ffffff" {outline()}/>'
                     f'<circle cx="{x + 4}" cy="25" r="8" fill="{INK}"/><circle cx="{x + 7}" cy="21" r="3" fill="#ffffff"/>')
    return 88, 44, one(22) + one(66)


def eyes_stalk(c):
    stalk = lambda x0, x1: (f'<path d="M{x0},64 Q{x0},40 {x1},24" fill="none" stroke="{INK}" stroke-width="9" '
                            f'stroke-linecap="round"/><path d="M{x0},64 Q{x0},40 {x1},24" fill="none" '
                            f'stroke="{c["main"]}" stroke-width="5" stroke-linecap="round"/>')
    ball = lambda x: (f'<circle cx="{x}" cy="18" r="15" fill="#ffffff" {outline()}/>'
                      f'<circle cx="{x + 2}" cy="20" r="6" fill="{c["iris"]}" {outline(2)}/>'
                      f'<circle cx="{x + 2}" cy="20" r="2.5" fill="{INK}"/>')
    return 84, 66, stalk(30, 18) + stalk(54, 66) + ball(18) + ball(66)


def eyes_sleepy(c):
    one = lambda x: (f'<path d="M{x - 18},18 A18,16 0 0 0 {x + 18},18 Z" fill="#ffffff" {outline()}/>'
                     f'<path d="M{x - 18},18 H{x + 18}" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
                     f'<path d="M{x - 8},25 a6,5 0 0 0 12,0 Z" fill="{INK}"/>'
                     f'<path d="M{x - 16},14 l-4,-8 M{x - 6},12 l-1,-9 M{x + 6},12 l1,-9 M{x + 16},14 l4,-8" '
                     f'stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>')
    return 88, 38, one(22) + one(66)


def mouth_smile(c):
    return 82, 44, (f'<path d="M4,6 Q41,16 78,6 Q70,42 41,42 Q12,42 4,6 Z" fill="#a3173f" {outline()}/>'
                    f'<path d="M18,10 h12 v10 h-12 Z M52,10 h12 v10 h-12 Z" fill="#ffffff" {outline(2)}/>'
                    f'<path d="M26,36 Q41,26 56,36 Q41,44 26,36 Z" fill="#ff6f91"/>')


def mouth_tongue(c):
    return 72, 52, (f'<path d="M4,6 Q36,14 68,6 Q62,34 36,34 Q10,34 4,6 Z" fill="#a3173f" {outline()}/>'
                    f'<path d="M24,26 Q22,50 36,50 Q50,50 48,26 Z" fill="#ff6f91" {outline(3)}/>'
                    f'<path d="M36,30 V42" stroke="#d94a6a" stroke-width="2.5" stroke-linecap="round"/>')


def mouth_fangs(c):
    return 78, 38, (f'<path d="M4,6 Q39,12 74,6 Q68,30 39,30 Q10,30 4,6 Z" fill="#a3173f" {outline()}/>'
                    f'<path d="M14,9 L19,28 L25,10 Z M53,10 L59,28 L64,9 Z" fill="#ffffff" {outline(2.5)}/>')


def mouth_o(c):
    return 44, 46, (f'<ellipse cx="22" cy="23" rx="18" ry="20" fill="#a3173f" {outline()}/>'
                    f'<ellipse cx="22" cy="31" rx="9" ry="7" fill="#ff6f91"/>')


def nose_clown(c):
    return 36, 36, (f'<circle cx="18" cy="18" r="15" fill="#ef3b36" {outline()}/>'
                    '<circle cx="13" cy="12" r="4.5" fill="#ffffff" opacity="0.8"/>')


def nose_snout(c):
    return 48, 36, (f'<ellipse cx="24" cy="18" rx="21" ry="15" fill="#ff9bd0" {outline()}/>'
                    f'<ellipse cx="16" cy="19" rx="4" ry="6" fill="{INK}"/>'
                    f'<ellipse cx="32" cy="19" rx="4" ry="6" fill="{INK}"/>')


def horns(c):
    one = lambda p: f'<path d="{p}" fill="#fff1c8" {outline()}/>'
    return 112, 54, (one("M22,52 C6,40 4,18 12,4 C20,20 30,30 40,44 Z") +
                     one("M90,52 C106,40 108,18 100,4 C92,20 82,30 72,44 Z") +
                     '<path d="M13,24 q10,4 16,0 M99,24 q-10,4 -16,0" fill="none" stroke="#d8b070" stroke-width="3"/>')


def antennae(c):
    one = lambda x0, x1: (f'<path d="M{x0},64 Q{(x0 + x1) / 2},30 {x1},16" fill="none" stroke="{INK}" '
                          f'stroke-width="4" stroke-linecap="round"/>'
                          f'<circle cx="{x1}" cy="14" r="10" fill="{c["accent"]}" {outline(3)}/>'
                          f'<circle cx="{x1 - 3}" cy="11" r="3" fill="#ffffff"/>')
    return 86, 66, one(32, 14) + one(54, 72)


def ears(c):
    one = lambda flip: (f'<g transform="translate({150 if flip else 0},0) scale({-1 if flip else 1},1)">'
                        f'<path d="M40,44 C16,50 2,30 4,6 C22,8 40,20 46,34 Z" fill="{c["main"]}" {outline()}/>'
                        f'<path d="M36,36 C20,38 12,26 12,14 C24,16 34,24 38,30 Z" fill="#ff9bd0"/></g>')
    return 150, 54, one(False) + one(True)


def arm(c, left):
    flip = 'transform="translate(62,0) scale(-1,1)"' if not left else ""
    # Drawn a little smaller than its frame, so that no end of it is cut off.
    return 62, 84, (f'<g {flip}><g transform="translate(3,4) scale(0.9)"><path d="M56,80 C40,72 22,56 18,30" fill="none" stroke="{INK}" stroke-width="17" '
                    f'stroke-linecap="round"/><path d="M56,80 C40,72 22,56 18,30" fill="none" stroke="{c["main"]}" '
                    f'stroke-width="10" stroke-linecap="round"/>'
                    f'<circle cx="16" cy="22" r="13" fill="{c["main"]}" {outline()}/>'
                    f'<path d="M6,12 l-4,-8 M14,8 l-1,-8 M23,9 l3,-8" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
                    f'<path d="M6,12 l-4,-8 M14,8 l-1,-8 M23,9 l3,-8" stroke="{c["main"]}" stroke-width="3" stroke-linecap="round"/></g></g>')


def arm_left(c):
    return arm(c, True)


def arm_right(c):
    return arm(c, False)


def feet(c):
    def one(x, flip):
        s = -1 if flip else 1
        toes = "".join(f'<circle cx="{x + s * d}" cy="{y}" r="7" fill="{c["dark"]}" {outline(3)}/>'
                       for d, y in ((12, 27), (23, 27), (33, 31)))
        return (f'<rect x="{x - 11}" y="2" width="22" height="30" rx="6" fill="{c["main"]}" {outline(3.5)}/>'
                + toes +
                f'<ellipse cx="{x + s * 6}" cy="36" rx="31" ry="10" fill="{c["dark"]}" {outline()}/>'
                f'<ellipse cx="{x + s * 2}" cy="33" rx="12" ry="3" fill="#ffffff" opacity="0.35"/>')
    return 152, 48, one(38, True) + one(114, False)


def hat_party(c):
    return 62, 74, (f'<path d="M4,70 L31,12 L58,70 Z" fill="{c["accent"]}" {outline()}/>'
                    '<path d="M18,42 L44,42 M12,56 L50,56 M24,28 L38,28" stroke="#ffffff" stroke-width="5"/>'
                    f'<circle cx="31" cy="10" r="8" fill="#ffd31a" {outline(3)}/>'
                    f'<path d="M4,70 L58,70" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>')


def crown(c):
    return 78, 56, (f'<path d="M6,52 L4,12 L22,30 L39,6 L56,30 L74,12 L72,52 Z" fill="#ffd31a" {outline()}/>'
                    f'<circle cx="39" cy="38" r="6" fill="#ef3b36" {outline(2)}/>'
                    f'<circle cx="20" cy="41" r="4" fill="#3ab4f2" {outline(2)}/>'
                    f'<circle cx="58" cy="41" r="4" fill="#4cc43a" {outline(2)}/>')


def hat_top(c):
    return 72, 64, (f'<rect x="14" y="4" width="44" height="46" rx="4" fill="#3a3f58" {outline()}/>'
                    f'<rect x="14" y="34" width="44" height="9" fill="{c["accent"]}"/>'
                    f'<rect x="3" y="48" width="66" height="12" rx="6" fill="#3a3f58" {outline()}/>')


def bowtie(c):
    return 66, 36, (f'<path d="M33,18 L5,4 V32 Z M33,18 L61,4 V32 Z" fill="{c["accent"]}" {outline()}/>'
                    f'<circle cx="33" cy="18" r="7" fill="{c["accent"]}" {outline(3)}/>'
                    '<circle cx="16" cy="12" r="2.5" fill="#ffffff"/><circle cx="16" cy="24" r="2.5" fill="#ffffff"/>'
                    '<circle cx="50" cy="12" r="2.5" fill="#ffffff"/><circle cx="50" cy="24" r="2.5" fill="#ffffff"/>')


def tail(c):
    return 70, 56, (f'<g transform="translate(4,2) scale(0.88)"><path d="M6,50 C30,54 52,44 56,24" fill="none" stroke="{INK}" stroke-width="15" '
                    f'stroke-linecap="round"/><path d="M6,50 C30,54 52,44 56,24" fill="none" '
                    f'stroke="{c["main"]}" stroke-width="8" stroke-linecap="round"/>'
                    f'<path d="M56,24 L46,10 L58,14 L62,2 L66,18 Z" fill="{c["accent"]}" {outline(3)}/></g>')


def glasses(c):
    lens = lambda x: f'<circle cx="{x}" cy="18" r="14" fill="#bfefff" fill-opacity="0.55" {outline(4)}/>'
    return 84, 36, (lens(20) + lens(64) +
                    f'<path d="M34,16 Q42,10 50,16" fill="none" stroke="{INK}" stroke-width="4"/>'
                    '<path d="M12,12 l6,-4 M56,12 l6,-4" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>')


def moustache(c):
    return 76, 28, (f'<path d="M38,8 C30,2 18,4 12,12 C8,18 2,18 2,12 C2,24 18,28 30,20 C34,18 36,14 38,14 '
                    f'C40,14 42,18 46,20 C58,28 74,24 74,12 C74,18 68,18 64,12 C58,4 46,2 38,8 Z" '
                    f'fill="#6b3b1f" {outline(3)}/>')


# ---- bodies: drawn in the body rectangle's own frame ------------------------------------

def body_blob(c, w, h):
    return (f'<path d="M{w / 2},6 C{w - 12},8 {w - 4},{h * 0.55} {w - 6},{h * 0.78} '
            f'C{w - 8},{h - 6} {w * 0.7},{h - 4} {w / 2},{h - 4} C{w * 0.3},{h - 4} 8,{h - 6} 6,{h * 0.78} '
            f'C4,{h * 0.55} 12,8 {w / 2},6 Z" fill="{c["main"]}" {outline(5)}/>'
            f'<ellipse cx="{w / 2}" cy="{h * 0.66}" rx="{w * 0.3}" ry="{h * 0.22}" fill="{c["belly"]}"/>'
            f'<ellipse cx="{w * 0.3}" cy="{h * 0.2}" rx="14" ry="9" fill="#ffffff" opacity="0.45"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c["dark"]}" opacity="0.6"/>'
                      for x, y, r in ((w * 0.2, h * 0.45, 7), (w * 0.82, h * 0.38, 9), (w * 0.76, h * 0.55, 5))))


def body_box(c, w, h):
    return (f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="46" fill="{c["main"]}" {outline(5)}/>'
            f'<rect x="{w * 0.2}" y="{h * 0.48}" width="{w * 0.6}" height="{h * 0.4}" rx="24" '
            f'fill="{c["belly"]}" {outline(3)}/>'
            + "".join(f'<circle cx="{w * 0.5 + dx}" cy="{h * 0.62 + dy}" r="7" fill="{col}" {outline(2)}/>'
                      for dx, dy, col in ((-24, 0, "#ef3b36"), (0, 0, "#ffd31a"), (24, 0, "#4cc43a")))
            + f'<path d="M{w * 0.32},{h * 0.76} h{w * 0.36}" stroke="{INK}" stroke-width="3" stroke-dasharray="6 5"/>'
            f'<ellipse cx="{w * 0.26}" cy="{h * 0.12}" rx="16" ry="8" fill="#ffffff" opacity="0.4"/>')


def body_tall(c, w, h):
    zig = " ".join(f"L{w - 6 - i * (w - 12) / 8:.1f},{h - 4 - (14 if i % 2 else 0)}" for i in range(9))
    return (f'<path d="M6,{h - 4} C0,{h * 0.4} 10,6 {w / 2},6 C{w - 10},6 {w},{h * 0.4} {w - 6},{h - 4} {zig} Z" '
            f'fill="{c["main"]}" {outline(5)}/>'
            f'<path d="M{w * 0.28},{h * 0.86} C{w * 0.24},{h * 0.5} {w * 0.76},{h * 0.5} {w * 0.72},{h * 0.86} Z" '
            f'fill="{c["belly"]}"/>'
            + "".join(f'<path d="M{w * 0.35},{h * y} q{w * 0.15},8 {w * 0.3},0" fill="none" stroke="{c["dark"]}" '
                      f'stroke-width="3" stroke-linecap="round"/>' for y in (0.62, 0.7, 0.78))
            + f'<ellipse cx="{w * 0.3}" cy="{h * 0.14}" rx="12" ry="8" fill="#ffffff" opacity="0.45"/>')


# The pair parts of the first kits: two eyes, two horns, two feet in one picture. They keep
# their numbers and rectangles, so monsters saved with them still show them, but the tray no
# longer offers them; their single-piece forms come at the end of the kits.
PAIRS = {eyes_pair, eyes_stalk, eyes_sleepy, horns, antennae, ears, feet}
# The tray place of a part the tray no longer offers: the game's tray search stops at the
# first box under the pointer, switched off or not, so that box lies where no pointer in the
# window can be.
OFF_SCREEN = -1000

MONSTERS = [
    {"body": body_blob, "rect": (355, 110, 535, 386), "legacy": 17,
     "colours": {"main": "#6bd34a", "dark": "#3f9a2a", "belly": "#c8f5a0", "iris": "#3ab4f2", "accent": "#ff6fb5"},
     "parts": [eye_single, eyes_pair, eyes_stalk, mouth_smile, mouth_tongue, mouth_o, nose_clown,
               horns, antennae, ears, arm_left, arm_right, feet, hat_party, bowtie, glasses, moustache,
               cr.blob_eye, *cr.sided(cr.blob_horn), *cr.sided(cr.blob_fin), *cr.sided(cr.blob_foot),
               cr.blob_grin, cr.blob_sprout, cr.blob_daisy]},
    {"body": body_box, "rect": (345, 122, 545, 386), "legacy": 16,
     "colours": {"main": "#9b6bff", "dark": "#6a3fd0", "belly": "#e2d4ff", "iris": "#ffb01a", "accent": "#ffd31a"},
     "parts": [eyes_pair, eyes_sleepy, eye_single, mouth_fangs, mouth_smile, mouth_o, nose_snout,
               antennae, horns, ears, arm_left, arm_right, feet, hat_top, crown, moustache,
               cr.box_eye, *cr.sided(cr.box_bolt), *cr.sided(cr.box_dial), *cr.sided(cr.box_sneaker),
               cr.box_grille, cr.box_key, cr.box_bulb, bowtie]},
    {"body": body_tall, "rect": (367, 96, 523, 388), "legacy": 16,
     "colours": {"main": "#ff9f3a", "dark": "#d8701a", "belly": "#ffe3b8", "iris": "#4cc43a", "accent": "#3ab4f2"},
     "parts": [eyes_stalk, eyes_sleepy, eyes_pair, mouth_tongue, mouth_fangs, mouth_smile, nose_clown,
               nose_snout, horns, ears, arm_left, arm_right, feet, crown, hat_party, tail,
               cr.tall_eye, *cr.sided(cr.tall_ram), *cr.sided(cr.tall_bat_ear), *cr.sided(cr.tall_claw),
               cr.tall_snaggle, cr.tall_tuft, *cr.sided(cr.tall_wing)]},
    {"body": cr.fuzz_body, "rect": (335, 130, 555, 388), "legacy": 0,
     "colours": {"main": "#3ab4f2", "dark": "#1f7fc4", "belly": "#c8f0ff", "iris": "#9146d8", "accent": "#ffd31a"},
     "parts": [cr.fuzz_eye, *cr.sided(cr.fuzz_antenna), *cr.sided(cr.fuzz_ear), *cr.sided(cr.fuzz_paw),
               *cr.sided(cr.fuzz_arm), cr.fuzz_teeth, cr.fuzz_curl, cr.fuzz_bow,
               nose_clown, nose_snout, mouth_smile, mouth_o, hat_party, crown, hat_top, glasses, moustache]},
    {"body": cr.pear_body, "rect": (350, 100, 540, 388), "legacy": 0,
     "colours": {"main": "#ff7fc0", "dark": "#e0509a", "belly": "#ffe0f0", "iris": "#3ab4f2", "accent": "#9146d8"},
     "parts": [cr.pear_eye, cr.pear_wink, cr.pear_horn, *cr.sided(cr.pear_bunny_ear), *cr.sided(cr.pear_flipper),
               *cr.sided(cr.pear_tentacle), cr.pear_kiss, cr.pear_heart, cr.pear_tiara,
               nose_clown, nose_snout, mouth_smile, mouth_o, hat_party, hat_top, bowtie, glasses, moustache]},
    {"body": cr.dino_body, "rect": (320, 150, 570, 388), "legacy": 0,
     "colours": {"main": "#2fc9b5", "dark": "#1b9a88", "belly": "#d4fff5", "iris": "#ff8c1a", "accent": "#ff8c1a"},
     "parts": [cr.dino_eye, *cr.sided(cr.dino_horn), cr.dino_crest, *cr.sided(cr.dino_foot),
               *cr.sided(cr.dino_arm), cr.dino_grin, cr.dino_tail, cr.dino_egg,
               nose_clown, nose_snout, mouth_o, hat_party, crown, hat_top, bowtie, glasses, moustache]},
    {"body": cr.bee_body, "rect": (335, 150, 555, 388), "legacy": 0,
     "colours": {"main": "#ffd31a", "dark": "#6b3b1f", "belly": "#fff3c4", "iris": "#ef3b36", "accent": "#ff6fb5"},
     "parts": [cr.bee_eye, *cr.sided(cr.bee_antenna), *cr.sided(cr.bee_wing), *cr.sided(cr.bee_arm),
               *cr.sided(cr.bee_shoe), cr.bee_smile, cr.bee_stinger, cr.bee_honey, cr.bee_tulip,
               nose_clown, hat_party, crown, hat_top, bowtie, glasses, moustache, mouth_o]},
]


def pack_tray(sizes, sides, groups):
    """Places the parts row by row in the tray, tallest first with the two parts of a group
    (a left and a right ear) side by side, each row centred, the left-hand parts (side -1) to
    the left and the right-hand parts (+1) to the right, mirrored; the rows are spread over
    the tray as far as they fit. Returns [(dx, dy)]."""
    tallest = {}
    for i, g in enumerate(groups):
        tallest[g] = max(tallest.get(g, (0, i))[0], sizes[i][1]), min(tallest.get(g, (0, i))[1], i)
    order = sorted(range(len(sizes)), key=lambda i: (-tallest[groups[i]][0], tallest[groups[i]][1], sides[i]))
    units = []
    for i in order:
        if units and groups[units[-1][-1]] == groups[i]:
            units[-1].append(i)
        else:
            units.append([i])
    for row_gap in range(26, GAP - 1, -1):
        rows = rows_of(units, sizes, row_gap)
        if rows[-1][1] + rows[-1][2] <= TRAY_BOTTOM:
            break
    else:
        raise ValueError(f"the parts do not fit in the tray (bottom {rows[-1][1] + rows[-1][2]})")
    places = [None] * len(sizes)
    for row, top, row_h in rows:
        row = sorted(row, key=lambda i: (sides[i], i * (-1 if sides[i] > 0 else 1)))
        width = sum(sizes[i][0] for i in row) + GAP * (len(row) - 1)
        right = CLEAR_BUTTON_X if top + row_h > CLEAR_BUTTON_Y else TRAY_RIGHT
        x = TRAY_LEFT + (right - TRAY_LEFT - width) // 2
        for i in row:
            w, h = sizes[i]
            places[i] = (x, top + (row_h - h) // 2)
            x += w + GAP
    return places


def rows_of(units, sizes, row_gap):
    """Fills rows of the tray with the units (lists of parts that stay together) in their
    order; returns [(parts, top, height)]."""
    rows, row, x, y, row_h = [], [], TRAY_LEFT, TRAY_TOP, 0
    for unit in units:
        w = sum(sizes[i][0] for i in unit) + GAP * (len(unit) - 1)
        h = max(sizes[i][1] for i in unit)
        # The whole row, this part included, must end left of the clear button when the
        # row reaches down to it.
        limit = CLEAR_BUTTON_X if y + max(row_h, h) > CLEAR_BUTTON_Y else TRAY_RIGHT
        if row and x + w > limit:
            rows.append((row, y, row_h))
            y += row_h + row_gap
            row, x, row_h = [], TRAY_LEFT, 0
        row += unit
        x += w + GAP
        row_h = max(row_h, h)
    rows.append((row, y, row_h))
    return rows


def pack_sheet(sizes, body):
    """Places the parts in the sheet left of the body, then right of it; returns [(x, y)].
    This is how the first kits were laid out: their parts keep these places."""
    x1, _, x2, _ = body
    zones = [(0, x1 - 4), (x2 + 4, SHEET_W)]
    places, zone, x, y, row_h = [], 0, zones[0][0], 0, 0
    for w, h in sizes:
        if x + w > zones[zone][1]:
            x, y, row_h = zones[zone][0], y + row_h + 4, 0
        if y + h > SHEET_H:
            zone += 1
            x, y, row_h = zones[zone][0], 0, 0
        places.append((x, y))
        x += w + 4
        row_h = max(row_h, h)
    return places


def pack_free(sizes, taken):
    """Places each part at the first free spot of the sheet, row by row from the top left,
    GAP pixels clear of the rectangles taken (x1, y1, x2, y2) and of the parts placed before it."""
    used = np.zeros((SHEET_H, SHEET_W), dtype=np.int32)

    def take(x1, y1, x2, y2):
        used[max(0, y1 - GAP):min(SHEET_H, y2 + GAP), max(0, x1 - GAP):min(SHEET_W, x2 + GAP)] = 1

    for rect in taken:
        take(*rect)
    places = []
    for w, h in sizes:
        sums = np.zeros((SHEET_H + 1, SHEET_W + 1), dtype=np.int64)
        sums[1:, 1:] = used.cumsum(0).cumsum(1)
        window = sums[h:, w:] - sums[:-h, w:] - sums[h:, :-w] + sums[:-h, :-w]
        free = np.argwhere(window == 0)
        if len(free) == 0:
            raise ValueError(f"no room in the sheet for a part of {w} by {h}")
        y, x = (int(v) for v in free[0])
        places.append((x, y))
        take(x, y, x + w, y + h)
    return places


def layout(monster):
    """Draws the parts and returns them with their sheet places and tray places. The first
    "legacy" parts keep the sheet places the first kits gave them; a pair part gets no tray
    place on the screen."""
    drawn = [part(monster["colours"]) for part in monster["parts"]]
    sizes = [(w, h) for w, h, _ in drawn]
    legacy = monster["legacy"]
    sheet = pack_sheet(sizes[:legacy], monster["rect"])
    taken = [monster["rect"]] + [(x, y, x + w, y + h) for (x, y), (w, h) in zip(sheet, sizes)]
    sheet += pack_free(sizes[legacy:], taken)
    offered = [i for i, part in enumerate(monster["parts"]) if part not in PAIRS]
    sides = [-1 if part.__name__.endswith("_left") else 1 if part.__name__.endswith("_right") else 0
             for part in monster["parts"]]
    groups = [part.__name__.rsplit("_", 1)[0] if sides[i] else part.__name__
              for i, part in enumerate(monster["parts"])]
    tray = [(OFF_SCREEN, OFF_SCREEN)] * len(drawn)
    for i, spot in zip(offered, pack_tray(*([v[i] for i in offered] for v in (sizes, sides, groups)))):
        tray[i] = spot
    return drawn, sheet, tray


def sheet_svg(monster):
    drawn, sheet, _ = layout(monster)
    x1, y1, x2, y2 = monster["rect"]
    body = place(x1, y1, x2 - x1, y2 - y1, x2 - x1, y2 - y1,
                 monster["body"](monster["colours"], x2 - x1, y2 - y1))
    parts = "".join(place(x, y, w, h, w, h, svg) for (w, h, svg), (x, y) in zip(drawn, sheet))
    return document(SHEET_W, SHEET_H, body + parts)


def kit_ini(monster):
    drawn, sheet, tray = layout(monster)
    lines = ["[DATA]"]
    for i, ((w, h, _), (sx, sy), (dx, dy)) in enumerate(zip(drawn, sheet, tray), start=1):
        lines += [f"e{i}id={i}", f"e{i}x1={sx}", f"e{i}y1={sy}", f"e{i}x2={sx + w}", f"e{i}y2={sy + h}",
                  f"e{i}dx={dx}", f"e{i}dy={dy}",
                  f"active{i}={0 if monster['parts'][i - 1] in PAIRS else 1}"]
    x1, y1, x2, y2 = monster["rect"]
    lines += ["[MONSTER]", f"x1={x1}", f"x2={x2}", f"y1={y1}", f"y2={y2}"]
    return "".join(line + "\r\n" for line in lines)


def write_kits(root):
    written = []
    path = os.path.join(root, "data", "monstercount.ini")
    with open(path, "wb") as f:
        f.write(f"[DATA]\r\nMAXMONSTER={len(MONSTERS)}\r\n".encode("ascii"))
    written.append("data/monstercount.ini")
    for n, monster in enumerate(MONSTERS, start=1):
        with open(os.path.join(root, "data", f"monstre{n}.ini"), "wb") as f:
            f.write(kit_ini(monster).encode("ascii"))
        written.append(f"data/monstre{n}.ini")
    return written


def pictures():
    return [{"name": f"data/gfx/monstre{n}.tga", "size": (SHEET_W, SHEET_H), "svg": sheet_svg(m)}
            for n, m in enumerate(MONSTERS, start=1)]
