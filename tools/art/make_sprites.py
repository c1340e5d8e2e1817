#!/usr/bin/env python3
"""Writes every sprite of Lockstep as a plain SVG file into assets/sprites/.

The SVGs use only what SDL2_image's SVG loader (nanosvg) reads well: rect with rx, circle,
path, polygon, line and g transforms, with solid fills and strokes. No text, filters, masks,
CSS or gradients. Holes are cut with fill-rule="evenodd" so tinted sprites show the board
through them.

Usage: python3 tools/art/make_sprites.py [output folder]   (default: assets/sprites)
The output is deterministic: running it twice gives the same files.
"""

import math
import os
import sys

# --- Palette --------------------------------------------------------------------------------
WHITE = "#ffffff"
# Black board: a dark road, walls raised in light stone, gaps cut down to black
B_ROAD = "#5e5e5e"
B_ROAD_RIM = "#686868"
B_WALL_BASE = "#8c8c8c"
B_WALL_FACE = "#bdbdbd"
B_WALL_RIM = "#d4d4d4"
B_WALL_HATCH = "#cacaca"
B_GAP_LIP = "#7a7a7a"
B_GAP_WALL = "#2e2e2e"
B_GAP_SHADE = "#000000"
B_GAP_FLOOR = "#000000"
# White board: a light road, walls raised in dark stone, gaps cut down to a grey floor
W_ROAD = "#f5f5f5"
W_ROAD_RIM = "#e3e3e3"
W_WALL_BASE = "#141414"
W_WALL_FACE = "#2e2e2e"
W_WALL_RIM = "#4a4a4a"
W_WALL_HATCH = "#222222"
W_GAP_LIP = "#b4b4b4"
W_GAP_WALL = "#a6a6a6"
W_GAP_SHADE = "#5c5c5c"
W_GAP_FLOOR = "#858585"
# Interface greys
CHARCOAL = "#333333"
GREY_ICON_TILE = "#8c8c8c"
INK = "#2b2b2b"
GREY_BORDER = "#d6d6d6"
GREY_TRACK = "#d9d9d9"
GREY_HANDLE = "#b5b5b5"
SUBTLE_RING = "#d9d9d9"  # a faint detail on tinted white sprites
LOCK_BODY = "#383838"
LOCK_SHACKLE = "#858585"
LOCK_RIM = "#474747"
LOCK_HOLE = "#ececec"

# --- Geometry family ------------------------------------------------------------------------
CELL = 128           # cell and icon canvas
CELL_INSET = 4       # margin around a cell: neighbours show an 8 px gap at 128 px
CELL_SIDE = CELL - 2 * CELL_INSET
CELL_R = 22          # about 18% of the cell side
ICON_STROKE = 12     # stroke weight of line icons at 128 px


def fmt(v):
    """Numbers without needless decimals."""
    if abs(v - round(v)) < 1e-6:
        return str(int(round(v)))
    return ("%.2f" % v).rstrip("0").rstrip(".")


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (name, fmt(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def svg(w, h, body):
    return ('<svg width="%d" height="%d" viewBox="0 0 %d %d">\n'
            "%s\n</svg>\n" % (w, h, w, h, "\n".join("  " + line for line in body)))


def rect(x, y, w, h, r=0, **kw):
    return "<rect %s/>" % attrs(x=x, y=y, width=w, height=h, rx=r if r else None,
                                ry=r if r else None, **kw)


def circle(cx, cy, r, **kw):
    return "<circle %s/>" % attrs(cx=cx, cy=cy, r=r, **kw)


def path(d, **kw):
    return "<path %s/>" % attrs(d=d, **kw)


def polygon(points, **kw):
    return "<polygon %s/>" % attrs(points=" ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points),
                                   **kw)


def polyline_d(points, closed=True):
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points)
    return d + (" Z" if closed else "")


def rrect_d(x, y, w, h, r):
    """A rounded rectangle as a path, for evenodd compositions."""
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s "
            "A%s %s 0 0 1 %s %s Z" % tuple(fmt(v) for v in (
                x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h,
                x + r, r, r, x, y + h - r, y + r, r, r, x + r, y)))


def rrect_poly(x, y, w, h, r, steps=8):
    """A rounded rectangle as a convex polygon (for clipping)."""
    pts = []
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90),
               (x + r, y + r, 180)]
    for cx, cy, a0 in corners:
        for i in range(steps + 1):
            a = math.radians(a0 + 90.0 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def clip_convex(subject, clipper):
    """Sutherland-Hodgman: the part of polygon subject inside convex polygon clipper
    (clockwise in screen coordinates)."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def cross(p, q, a, b):
        dx1, dy1 = q[0] - p[0], q[1] - p[1]
        dx2, dy2 = b[0] - a[0], b[1] - a[1]
        den = dx1 * dy2 - dy1 * dx2
        t = ((a[0] - p[0]) * dy2 - (a[1] - p[1]) * dx2) / den
        return (p[0] + t * dx1, p[1] + t * dy1)

    out = list(subject)
    for i in range(len(clipper)):
        a, b = clipper[i], clipper[(i + 1) % len(clipper)]
        inp, out = out, []
        if not inp:
            break
        for j in range(len(inp)):
            p, q = inp[j - 1], inp[j]
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(cross(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(cross(p, q, a, b))
    return out


def hatch(region, spacing, width, color):
    """Diagonal stripes (rising to the right) clipped to a convex region."""
    xs = [p[0] for p in region]
    ys = [p[1] for p in region]
    lo, hi = min(xs) + min(ys), max(xs) + max(ys)
    items = []
    # Stripes are the bands lo + k*spacing <= x + y <= lo + k*spacing + width.
    k0 = lo + (((hi - lo) % spacing) - width) / 2.0  # centre the pattern
    s = k0
    while s < hi:
        big = 400
        # The band's corners lie on the lines x + y = s and x + y = s + width.
        band = [(s + big, -big), (s + width + big, -big), (s + width - big, big), (s - big, big)]
        piece = clip_convex(band, region)
        if len(piece) >= 3:
            items.append(polygon(piece, fill=color))
        s += spacing
    return items


def cross_poly(cx, cy, length, width, angle=45):
    """A plus/cross shape of two bars, rotated, as a 12-point polygon."""
    a, b = length / 2.0, width / 2.0
    pts = [(-b, -a), (b, -a), (b, -b), (a, -b), (a, b), (b, b), (b, a), (-b, a), (-b, b),
           (-a, b), (-a, -b), (-b, -b)]
    t = math.radians(angle)
    c, s = math.cos(t), math.sin(t)
    return [(cx + x * c - y * s, cy + x * s + y * c) for x, y in pts]


# --- Cells ----------------------------------------------------------------------------------
def road(fill, rim):
    i, s, r = CELL_INSET, CELL_SIDE, CELL_R
    return svg(CELL, CELL, [
        rect(i, i, s, s, r, fill=fill),
        rect(i + 1, i + 1, s - 2, s - 2, r - 1, fill="none", stroke=rim, stroke_width=2),
    ])


def wall(base, face, rim, stripes):
    """A raised block: a darker base shows below the face like a side, the face carries a
    bold diagonal hatching inside a rim."""
    i, s, r = CELL_INSET, CELL_SIDE, CELL_R
    lift = 7
    inner = 13
    region = rrect_poly(i + inner, i + inner, s - 2 * inner, s - lift - 2 * inner, r - inner + 4)
    body = [
        rect(i, i, s, s, r, fill=base),
        rect(i, i, s, s - lift, r, fill=face),
        rect(i + 1.5, i + 1.5, s - 3, s - lift - 3, r - 1.5, fill="none", stroke=rim,
             stroke_width=3),
    ]
    body += hatch(region, 17, 8, stripes)
    return svg(CELL, CELL, body)


def gap(lip, lit_wall, shade, floor):
    """A hole where the board is cut away: a lip round the opening, the floor deep inside, the
    far side of the hole in shade above the floor and its lit side as a band below it."""
    i, s, r = CELL_INSET, CELL_SIDE, CELL_R
    lip_width = 6
    depth = 12
    shade_depth = 6
    o, side, inner_r = i + lip_width, s - 2 * lip_width, r - lip_width
    opening = rrect_poly(o, o, side, side, inner_r)
    sunk = clip_convex(rrect_poly(o, o - depth, side, side, inner_r), opening)
    floor_poly = clip_convex(sunk, rrect_poly(o, o + shade_depth, side, side, inner_r))
    return svg(CELL, CELL, [
        rect(i, i, s, s, r, fill=lip),
        rect(o, o, side, side, inner_r, fill=lit_wall),
        polygon(sunk, fill=shade),
        polygon(floor_poly, fill=floor),
    ])


def board():
    """The panel behind a board's cells. Its corners stay round enough to look soft and tight
    enough that a corner cell, half a cell's margin in, stays inside them at any board size."""
    return svg(561, 561, [rect(0, 0, 561, 561, 40, fill=WHITE)])


# --- Tinted pieces ----------------------------------------------------------------------------
HERO_SIDE = 88
HERO_R = 20


def hero():
    o = (CELL - HERO_SIDE) / 2.0
    return svg(CELL, CELL, [
        rect(o, o, HERO_SIDE, HERO_SIDE, HERO_R, fill=WHITE),
        rect(o + 10, o + 10, HERO_SIDE - 20, HERO_SIDE - 20, HERO_R - 8, fill="none",
             stroke=SUBTLE_RING, stroke_width=3),
    ])


def dead():
    o = (CELL - HERO_SIDE) / 2.0
    d = rrect_d(o, o, HERO_SIDE, HERO_SIDE, HERO_R) + " " + polyline_d(
        cross_poly(64, 64, 62, 13))
    return svg(CELL, CELL, [path(d, fill=WHITE, fill_rule="evenodd")])


def arrow():
    # A bold chevron pointing left; centred in the cell.
    pts = [(79, 34), (49, 64), (79, 94)]
    return svg(CELL, CELL, [
        path(polyline_d(pts, closed=False), fill="none", stroke=WHITE, stroke_width=17,
             stroke_linecap="round", stroke_linejoin="round"),
    ])


def guide_arrow():
    # A bold arrow pointing left: a wide head on a short rounded shaft.
    return svg(CELL, CELL, [
        polygon([(20, 64), (62, 24), (62, 104)], fill=WHITE, stroke=WHITE, stroke_width=12,
                stroke_linejoin="round"),
        rect(54, 50, 56, 28, 14, fill=WHITE),
    ])


def destination():
    return svg(CELL, CELL, [
        circle(64, 64, 37, fill="none", stroke=WHITE, stroke_width=9),
        circle(64, 64, 13, fill=WHITE),
    ])


# --- Icons (white, tinted by code) ----------------------------------------------------------
def line_attrs(width=ICON_STROKE):
    return dict(fill="none", stroke=WHITE, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round")


def icon_settings():
    teeth, r_out, r_in, r_hole = 8, 50, 38, 15
    pts = []
    for k in range(teeth):
        a = 2 * math.pi * k / teeth
        half_top, half_root = math.radians(9.5), math.radians(15.5)
        for ang, rad in ((a - half_root - math.radians(3), r_in), (a - half_top, r_out),
                         (a + half_top, r_out), (a + half_root + math.radians(3), r_in)):
            pts.append((64 + rad * math.cos(ang - math.pi / 2),
                        64 + rad * math.sin(ang - math.pi / 2)))
    hole = "M%s 64 A%s %s 0 1 0 %s 64 A%s %s 0 1 0 %s 64 Z" % (
        fmt(64 - r_hole), fmt(r_hole), fmt(r_hole), fmt(64 + r_hole), fmt(r_hole), fmt(r_hole),
        fmt(64 - r_hole))
    return svg(CELL, CELL, [
        path(polyline_d(pts) + " " + hole, fill=WHITE, fill_rule="evenodd", stroke=WHITE,
             stroke_width=3, stroke_linejoin="round"),
    ])


def icon_editor():
    # A pencil at 45 degrees: eraser cap, body, sharpened tip; thin gaps between the parts.
    return svg(CELL, CELL, [
        '<g transform="rotate(45 64 64)">',
        "  " + rect(52, 8, 24, 16, 6, fill=WHITE),
        "  " + rect(52, 28, 24, 58, 2, fill=WHITE),
        "  " + path("M52 90 H76 L66.5 112 Q64 117 61.5 112 Z", fill=WHITE),
        "</g>",
    ])


def icon_back():
    return svg(CELL, CELL, [
        path("M100 64 H30 M58 36 L30 64 L58 92", **line_attrs()),
    ])


def icon_restart():
    # A circular arrow running counter-clockwise: the arc leaves the top, goes round the right,
    # the bottom and the left, and the head at the top points left into the opening.
    cx, cy, r = 66, 68, 34
    a0, a1 = -90, 200
    p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    arc = "M%s %s A%d %d 0 1 1 %s %s" % (fmt(p0[0]), fmt(p0[1]), r, r, fmt(p1[0]), fmt(p1[1]))
    x, y = p0
    head = [(x - 20, y), (x + 4, y - 17), (x + 4, y + 17)]
    return svg(CELL, CELL, [
        path(arc, **line_attrs()),
        polygon(head, fill=WHITE, stroke=WHITE, stroke_width=4, stroke_linejoin="round"),
    ])


def hooked_arrow(mirrored):
    # A hooked arrow: the head points left at the top, the shaft turns down round the right and
    # comes back underneath, as a step taken back. Mirrored, it points right: the step done again.
    def x(v):
        return CELL - v if mirrored else v
    y0, y1, r = 46, 98, 26
    x0 = 50
    xr = 102 - r
    sweep = 0 if mirrored else 1
    hook = "M%d %d H%d A%d %d 0 0 %d %d %d H%d" % (x(x0), y0, x(xr), r, r, sweep, x(xr), y1, x(46))
    head = [(x(x0 - 24), y0), (x(x0 + 2), y0 - 18), (x(x0 + 2), y0 + 18)]
    return svg(CELL, CELL, [
        path(hook, **line_attrs()),
        polygon(head, fill=WHITE, stroke=WHITE, stroke_width=4, stroke_linejoin="round"),
    ])


def icon_hint():
    # A light bulb: a round glass narrowing into a neck, two bands of the base under it and a
    # short filament inside, all in the icons' stroke.
    glass = "M50 84 C50 72 34 64 34 46 A30 30 0 0 1 94 46 C94 64 78 72 78 84 Z"
    return svg(CELL, CELL, [
        path(glass, **line_attrs()),
        path("M50 101 H78 M56 116 H72", **line_attrs()),
        path("M56 58 L64 66 L72 58", **line_attrs(8)),
    ])


def icon_help():
    # A question mark: a round hook that bends down into a short stem, a solid dot below.
    hook = "M42 46 A22 22 0 1 1 74 65 Q64 71 64 82 V84"
    return svg(CELL, CELL, [
        path(hook, **line_attrs()),
        circle(64, 104, 8, fill=WHITE),
    ])


def icon_undo():
    return hooked_arrow(False)


def icon_redo():
    return hooked_arrow(True)


def star():
    # A solid five-pointed star, point up, its inner corners rounded a little by the stroke.
    cx, cy, outer, inner = 64, 68, 54, 25
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = math.pi * k / 5 - math.pi / 2
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return svg(CELL, CELL, [
        polygon(points, fill=WHITE, stroke=WHITE, stroke_width=6, stroke_linejoin="round"),
    ])


def icon_levels():
    body = []
    for y in (34, 64, 94):
        body.append(rect(22, y - 8, 16, 16, 5, fill=WHITE))
        body.append(rect(48, y - 6, 58, 12, 6, fill=WHITE))
    return svg(CELL, CELL, body)


def icon_play():
    return svg(CELL, CELL, [
        polygon([(46, 32), (98, 64), (46, 96)], fill=WHITE, stroke=WHITE, stroke_width=14,
                stroke_linejoin="round"),
    ])


def icon_clear():
    # A trash can: lid with a handle, a tapered bin with three slots cut out.
    body = rrect_d(34, 46, 60, 62, 9)
    for x in (50, 61, 72):
        body += " " + rrect_d(x, 58, 6, 38, 3)
    return svg(CELL, CELL, [
        rect(26, 32, 76, 10, 5, fill=WHITE),
        path("M52 32 V26 Q52 21 57 21 H71 Q76 21 76 26 V32", fill="none", stroke=WHITE,
             stroke_width=7, stroke_linejoin="round"),
        path(body, fill=WHITE, fill_rule="evenodd"),
    ])


def icon_add():
    return svg(CELL, CELL, [path("M64 30 V98 M30 64 H98", **line_attrs(14))])


def icon_copy():
    # Two sheets, the copy laid over the one behind, which shows only as an outline.
    return svg(CELL, CELL, [
        path(rrect_d(22, 18, 62, 70, 12), **line_attrs(10)),
        rect(46, 42, 62, 70, 12, fill=WHITE),
    ])


def icon_erase():
    # An eraser leaning over the line it wipes: a rounded block whose tip a thin gap marks off.
    return svg(CELL, CELL, [
        '<g transform="rotate(-40 64 58)">',
        "  " + rect(20, 40, 34, 36, 8, fill=WHITE),
        "  " + rect(60, 40, 48, 36, 8, fill=WHITE),
        "</g>",
        path("M30 106 H98", **line_attrs(9)),
    ])


def icon_close():
    return svg(CELL, CELL, [path("M38 38 L90 90 M90 38 L38 90", **line_attrs(13))])


def icon_music():
    # Two beamed eighth notes: solid heads, stems of the line weight, a heavy slanted beam.
    return svg(CELL, CELL, [
        path("M50 96 V34 M98 84 V22", **line_attrs()),
        polygon([(44, 28), (104, 14), (104, 36), (44, 50)], fill=WHITE, stroke=WHITE,
                stroke_width=4, stroke_linejoin="round"),
        circle(37, 96, 17, fill=WHITE),
        circle(85, 84, 17, fill=WHITE),
    ])


def icon_sound():
    # A speaker with two sound waves.
    return svg(CELL, CELL, [
        polygon([(18, 50), (38, 50), (64, 26), (64, 102), (38, 78), (18, 78)], fill=WHITE,
                stroke=WHITE, stroke_width=8, stroke_linejoin="round"),
        path("M82 48 A22 22 0 0 1 82 80", **line_attrs(11)),
        path("M96 32 A42 42 0 0 1 96 96", **line_attrs(11)),
    ])


def icon_tap():
    # A hand whose raised finger taps, with a short arc of touch above the fingertip.
    return svg(CELL, CELL, [
        path("M38 26 A28 28 0 0 1 82 26", **line_attrs(7)),
        rect(50, 28, 22, 62, 11, fill=WHITE),
        rect(70, 54, 18, 34, 9, fill=WHITE),
        rect(86, 60, 16, 30, 8, fill=WHITE),
        path("M50 70 L36 60 Q28 56 26 64 Q26 70 32 76 L48 98", fill="none", stroke=WHITE,
             stroke_width=14, stroke_linecap="round", stroke_linejoin="round"),
        rect(40, 70, 62, 46, 20, fill=WHITE),
    ])


# --- Padlocks (full colour) -----------------------------------------------------------------
def padlock(open_):
    # The open shackle is lifted clear of the body on its left side.
    if open_:
        shackle = "M86 64 V32 A22 22 0 0 0 42 32 V38"
    else:
        shackle = "M42 64 V46 A22 22 0 0 1 86 46 V64"
    return svg(CELL, CELL, [
        path(shackle, fill="none", stroke=LOCK_SHACKLE, stroke_width=11, stroke_linecap="round"),
        rect(26, 60, 76, 58, 14, fill=LOCK_BODY),
        rect(27, 61, 74, 56, 13, fill="none", stroke=LOCK_RIM, stroke_width=2),
        circle(64, 84, 8, fill=LOCK_HOLE),
        rect(60.5, 86, 7, 16, 3.5, fill=LOCK_HOLE),
    ])


# --- Logo -----------------------------------------------------------------------------------
def logo_body():
    """Two square links that interlock: a dark one and a light one, each passing over the
    other once."""
    side, r, w = 120, 24, 22
    a = (35, 35)     # dark frame, top left (corner of its centre line)
    b = (99, 99)     # light frame, bottom right
    edge = 6         # the light frame's grey outline, both sides together
    light_edge, light_fill, dark = "#c4c4c4", "#f4f4f4", "#2f2f2f"
    body = [
        path(rrect_d(b[0], b[1], side, side, r), fill="none", stroke=light_edge,
             stroke_width=w + edge),
        path(rrect_d(b[0], b[1], side, side, r), fill="none", stroke=light_fill, stroke_width=w),
        path(rrect_d(a[0], a[1], side, side, r), fill="none", stroke=dark, stroke_width=w),
    ]
    # Where the light frame's top edge crosses the dark frame's right edge, lay a straight
    # piece of the light frame on top again; its ends lie on the light frame's straight part,
    # so they join it without a seam. The outline stops short of the fill's ends: an outline
    # end under the fill's soft last pixel would show through it as a faint line.
    y = b[1]
    x = a[0] + side

    def seg(half):
        return "M%s %s H%s" % (fmt(x - half), fmt(y), fmt(x + half))

    body += [
        path(seg(20), fill="none", stroke=light_edge, stroke_width=w + edge),
        path(seg(26), fill="none", stroke=light_fill, stroke_width=w),
    ]
    return body


def logo():
    return svg(256, 256, logo_body())


def app_icon():
    """The menu's icon: the logo on a mid-grey tile, so that both links read on a light or a
    dark desktop. Desktop icon renderers want the SVG namespace, which nanosvg ignores."""
    body = [rect(8, 8, 240, 240, 52, fill=GREY_ICON_TILE),
            '<g transform="translate(128 128) scale(0.8) translate(-128 -128)">']
    body += ["  " + line for line in logo_body()] + ["</g>"]
    return svg(256, 256, body).replace("<svg ", '<svg xmlns="http://www.w3.org/2000/svg" ', 1)


# --- Interface pieces -----------------------------------------------------------------------
def button(color, opacity=None):
    w, h = 320, 112
    return svg(w, h, [rect(2, 2, w - 4, h - 4, 32, fill=color, fill_opacity=opacity)])


def panel():
    w, h = 512, 512
    return svg(w, h, [rect(2, 2, w - 4, h - 4, 40, fill=WHITE, stroke=GREY_BORDER,
                           stroke_width=2)])


def toast():
    w, h = 480, 96
    return svg(w, h, [rect(0, 0, w, h, 48, fill="#222222", fill_opacity=0.86)])


def slider_bar(color):
    w, h = 512, 24
    return svg(w, h, [rect(0, 4, w, 16, 8, fill=color)])


def slider_handle():
    return svg(64, 64, [
        circle(32, 33.5, 27, fill="#000000", fill_opacity=0.10),
        circle(32, 32, 27, fill=WHITE, stroke=GREY_HANDLE, stroke_width=3),
    ])


def tool_ring():
    # Drawn around the editor's selected tool, a little larger than the tool's rounded square.
    return svg(CELL, CELL, [rect(5, 5, 118, 118, 26, fill="none", stroke=WHITE, stroke_width=10)])


def card():
    # A list row, drawn at the row's own proportions so its corners stay round.
    w, h = 560, 100
    return svg(w, h, [rect(0, 0, w, h, 20, fill=WHITE)])


def rect110():
    return svg(110, 110, [rect(0, 0, 110, 110, 20, fill=WHITE)])


def mask():
    return svg(64, 64, [rect(0, 0, 64, 64, fill=WHITE)])


SPRITES = {
    "Black_Road": lambda: road(B_ROAD, B_ROAD_RIM),
    "Black_Wall": lambda: wall(B_WALL_BASE, B_WALL_FACE, B_WALL_RIM, B_WALL_HATCH),
    "White_Road": lambda: road(W_ROAD, W_ROAD_RIM),
    "White_Wall": lambda: wall(W_WALL_BASE, W_WALL_FACE, W_WALL_RIM, W_WALL_HATCH),
    "Black_Gap": lambda: gap(B_GAP_LIP, B_GAP_WALL, B_GAP_SHADE, B_GAP_FLOOR),
    "White_Gap": lambda: gap(W_GAP_LIP, W_GAP_WALL, W_GAP_SHADE, W_GAP_FLOOR),
    "Board": board,
    "Hero": hero,
    "Dead": dead,
    "Arrow": arrow,
    "Destination": destination,
    "GuideArrow": guide_arrow,
    "IconSettings": icon_settings,
    "IconEditor": icon_editor,
    "IconBack": icon_back,
    "IconRestart": icon_restart,
    "IconUndo": icon_undo,
    "IconHint": icon_hint,
    "IconHelp": icon_help,
    "IconRedo": icon_redo,
    "Star": star,
    "IconLevels": icon_levels,
    "IconPlay": icon_play,
    "IconClear": icon_clear,
    "IconClose": icon_close,
    "IconAdd": icon_add,
    "IconErase": icon_erase,
    "IconCopy": icon_copy,
    "IconMusic": icon_music,
    "IconSound": icon_sound,
    "IconTap": icon_tap,
    "Lock": lambda: padlock(False),
    "Unlock": lambda: padlock(True),
    "Rect110": rect110,
    "ToolRing": tool_ring,
    "Card": card,
    "Logo": logo,
    "AppIcon": app_icon,
    "Button": lambda: button(WHITE),
    "ButtonDark": lambda: button(CHARCOAL),
    "Panel": panel,
    "Toast": toast,
    "SliderTrack": lambda: slider_bar(GREY_TRACK),
    "SliderFill": lambda: slider_bar(CHARCOAL),
    "SliderHandle": slider_handle,
    "Mask": mask,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets",
                                                             "sprites")
    os.makedirs(out, exist_ok=True)
    for name, make in SPRITES.items():
        with open(os.path.join(out, name + ".svg"), "w", newline="\n") as f:
            f.write(make())
    print("wrote %d sprites to %s" % (len(SPRITES), os.path.normpath(out)))


if __name__ == "__main__":
    main()
