"""The program's icon: a one-eyed green monster head, rendered at 256, 32 and 16 pixels."""
from common import INK, document, radial


def icon_svg():
    defs = radial("ic", [(0, "#9cf06a"), (1, "#3f9a2a")], fx=0.4, fy=0.35)
    return document(64, 64, (
        f'<path d="M14,20 L8,3 L24,14 Z M50,20 L56,3 L40,14 Z" fill="#fff1c8" stroke="{INK}" '
        'stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M6,60 C2,34 10,10 32,10 C54,10 62,34 58,60 Z" fill="url(#ic)" stroke="{INK}" stroke-width="3.5"/>'
        f'<circle cx="32" cy="30" r="13" fill="#ffffff" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="34" cy="32" r="6" fill="{INK}"/><circle cx="36" cy="29" r="2.2" fill="#ffffff"/>'
        f'<path d="M18,46 Q32,58 46,46" fill="#a3173f" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'), defs)


def pictures():
    return [{"name": f"game/icon/zarnik{s}.png", "size": (s, s), "svg": icon_svg()} for s in (256, 32, 16)]
