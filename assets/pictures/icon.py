"""The program's icon: a one-eyed green monster head. The desktop's icon theme takes it at
16, 22, 24, 32, 48, 64, 128 and 256 pixels and as a scalable drawing; the window's icon group
embeds the 32 and 16 pixel ones. Up to 24 pixels a plainer drawing with bolder outlines and a
bigger eye stays crisp."""
from common import INK, document, radial

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SMALL = 24   # the largest size drawn in the plainer form


def icon_svg(small=False):
    defs = radial("ic", [(0, "#9cf06a"), (1, "#3f9a2a")], fx=0.4, fy=0.35)
    if small:
        return document(64, 64, (
            f'<path d="M14,22 L8,2 L27,14 Z M50,22 L56,2 L37,14 Z" fill="#fff1c8" stroke="{INK}" '
            'stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M4,62 C0,34 10,10 32,10 C54,10 64,34 60,62 Z" fill="url(#ic)" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="32" cy="30" r="15" fill="#ffffff" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="34" cy="32" r="7.5" fill="{INK}"/>'
            f'<path d="M16,46 Q32,60 48,46 Z" fill="#c8143f" stroke="{INK}" stroke-width="4" '
            'stroke-linejoin="round"/>'), defs)
    return document(64, 64, (
        f'<path d="M14,20 L8,3 L24,14 Z M50,20 L56,3 L40,14 Z" fill="#fff1c8" stroke="{INK}" '
        'stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M6,60 C2,34 10,10 32,10 C54,10 62,34 58,60 Z" fill="url(#ic)" stroke="{INK}" stroke-width="3.5"/>'
        f'<circle cx="32" cy="30" r="13" fill="#ffffff" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="34" cy="32" r="6" fill="{INK}"/><circle cx="36" cy="29" r="2.2" fill="#ffffff"/>'
        f'<path d="M18,46 Q32,58 46,46" fill="#a3173f" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'), defs)


def pictures():
    pngs = [{"name": f"game/icon/zarnik{s}.png", "size": (s, s), "svg": icon_svg(small=s <= SMALL)}
            for s in SIZES]
    return pngs + [{"name": "game/icon/zarnik.svg", "size": (64, 64), "svg": icon_svg()}]
