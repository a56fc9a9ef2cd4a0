#!/usr/bin/env python3
"""Draws the program's own icons as small PNG files.

Run from this folder: python3 draw_icons.py. Every icon is a few strokes on a
transparent 24 x 24 canvas, written without any imaging library.
"""
import math
import os
import struct
import zlib

SIZE = 24
INK = (30, 30, 30, 255)
BLUE = (40, 90, 200, 255)
RED = (200, 40, 40, 255)
GREEN = (40, 150, 60, 255)
GREY = (150, 150, 150, 255)
YELLOW = (230, 190, 40, 255)


class Canvas:
    def __init__(self, size=SIZE):
        self.size = size
        self.px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def dot(self, x, y, colour, width=1.6):
        r = width / 2.0
        for yy in range(int(y - r - 1), int(y + r + 2)):
            for xx in range(int(x - r - 1), int(x + r + 2)):
                if 0 <= xx < self.size and 0 <= yy < self.size:
                    d = math.hypot(xx + 0.5 - x, yy + 0.5 - y)
                    if d <= r + 0.3:
                        self.px[yy][xx] = colour

    def line(self, x1, y1, x2, y2, colour=INK, width=1.6):
        n = int(max(abs(x2 - x1), abs(y2 - y1)) * 3) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, colour, width)

    def poly(self, pts, colour=INK, width=1.6, closed=False):
        seq = list(pts) + ([pts[0]] if closed else [])
        for a, b in zip(seq, seq[1:]):
            self.line(a[0], a[1], b[0], b[1], colour, width)

    def rect(self, x1, y1, x2, y2, colour=INK, width=1.6):
        self.poly([(x1, y1), (x2, y1), (x2, y2), (x1, y2)], colour, width, True)

    def fill_rect(self, x1, y1, x2, y2, colour):
        for y in range(int(y1), int(y2)):
            for x in range(int(x1), int(x2)):
                if 0 <= x < self.size and 0 <= y < self.size:
                    self.px[y][x] = colour

    def ellipse(self, cx, cy, rx, ry, colour=INK, width=1.6, a0=0.0, a1=360.0):
        steps = 90
        pts = []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
        self.poly(pts, colour, width)

    def fill_circle(self, cx, cy, r, colour):
        self.dot(cx, cy, colour, 2 * r)

    def arrow_head(self, x, y, angle_deg, colour=INK, size=4.0):
        a = math.radians(angle_deg)
        for da in (150, -150):
            b = a + math.radians(da)
            self.line(x, y, x + size * math.cos(b), y + size * math.sin(b), colour)

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


ICONS = {}


def icon(path):
    def register(fn):
        ICONS[path] = fn
        return fn
    return register


def spline_pts(ctrl, closed=False, steps=12):
    """Uniform quadratic B-spline through the control polygon (for pictures only)."""
    pts = []
    seq = ctrl + ctrl[:2] if closed else ctrl
    for i in range(len(seq) - 2):
        p0, p1, p2 = seq[i], seq[i + 1], seq[i + 2]
        for s in range(steps + 1):
            t = s / steps
            a = (1 - t) ** 2 / 2
            b = (-2 * t * t + 2 * t + 1) / 2
            c = t * t / 2
            pts.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return pts


# --- tool palette: shapes ---------------------------------------------------

@icon("images/mainToolBar/cbr.png")
def _(c):
    c.ellipse(12, 12, 9, 9)
    c.line(12, 12, 21, 12, RED)
    c.fill_circle(12, 12, 1.5, RED)


@icon("images/mainToolBar/cbd.png")
def _(c):
    c.ellipse(12, 12, 9, 9)
    c.line(3, 12, 21, 12, RED)


@icon("images/mainToolBar/ebr.png")
def _(c):
    c.ellipse(12, 12, 10, 6)
    c.line(12, 12, 22, 12, RED)
    c.line(12, 12, 12, 6, RED)


@icon("images/mainToolBar/ebd.png")
def _(c):
    c.ellipse(12, 12, 10, 6)
    c.line(2, 12, 22, 12, RED)
    c.line(12, 6, 12, 18, RED)


CTRL = [(3, 20), (6, 4), (14, 18), (21, 4)]
CLOSED_CTRL = [(4, 6), (19, 3), (21, 18), (8, 21)]


@icon("images/mainToolBar/spline.png")
def _(c):
    c.poly(CTRL, GREY, 1.0)
    c.poly(spline_pts(CTRL))


@icon("images/mainToolBar/closed_spl.png")
def _(c):
    c.poly(CLOSED_CTRL, GREY, 1.0, True)
    c.poly(spline_pts(CLOSED_CTRL, True))


@icon("images/mainToolBar/int_spl.png")
def _(c):
    c.poly(spline_pts(CTRL))
    for p in CTRL:
        c.fill_circle(p[0], p[1], 1.6, RED)


@icon("images/mainToolBar/closed_int_spl.png")
def _(c):
    c.poly(spline_pts(CLOSED_CTRL, True))
    for p in CLOSED_CTRL:
        c.fill_circle(p[0], p[1], 1.6, RED)


@icon("images/mainToolBar/box.png")
def _(c):
    c.rect(3, 6, 21, 18)


def regular(n, cx, cy, r, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + 360 * i / n)),
             cy + r * math.sin(math.radians(rot + 360 * i / n))) for i in range(n)]


@icon("images/mainToolBar/regpoly.png")
def _(c):
    c.poly(regular(6, 12, 12, 9), closed=True)


@icon("images/mainToolBar/polygon.png")
def _(c):
    c.poly([(3, 18), (8, 4), (20, 8), (17, 20)], closed=True)


@icon("images/mainToolBar/polyline.png")
def _(c):
    c.poly([(3, 19), (8, 5), (15, 16), (21, 5)])


@icon("images/mainToolBar/text.png")
def _(c):
    c.line(5, 4, 19, 4, INK, 2.2)
    c.line(12, 4, 12, 20, INK, 2.2)
    c.line(9, 20, 15, 20, INK, 1.4)


@icon("images/mainToolBar/arc.png")
def _(c):
    c.ellipse(12, 16, 9, 9, a0=0, a1=180)
    for p in ((21, 16), (12, 7), (3, 16)):
        c.fill_circle(p[0], p[1], 1.6, RED)


@icon("images/mainToolBar/picture.png")
def _(c):
    c.rect(3, 5, 21, 19)
    c.poly([(4, 18), (10, 10), (14, 15), (17, 12), (20, 18)], GREEN)
    c.fill_circle(17, 8, 1.8, YELLOW)


# --- tool palette: manipulations ---------------------------------------------

def pointer(c, colour=INK):
    c.poly([(6, 3), (6, 19), (10, 15), (14, 21), (16, 20), (12, 14), (18, 14)], colour, 1.4,
           closed=True)


@icon("images/mainToolBar/selectobj_off.png")
def _(c):
    pointer(c)


@icon("images/mainToolBar/select_on.png")
def _(c):
    pointer(c, BLUE)


@icon("images/mainToolBar/copy.png")
def _(c):
    c.rect(3, 3, 14, 14)
    c.rect(10, 10, 21, 21, BLUE)


@icon("images/mainToolBar/arrow.png")
def _(c):
    c.line(3, 20, 20, 4)
    c.arrow_head(20, 4, -45, RED, 6)


@icon("images/mainToolBar/tangent.png")
def _(c):
    c.ellipse(10, 14, 7, 7)
    c.line(3, 7, 21, 7, RED)


@icon("images/mainToolBar/normal.png")
def _(c):
    c.ellipse(10, 14, 7, 7)
    c.line(10, 7, 10, 1, RED)
    c.line(10, 21, 10, 23, RED)


@icon("images/mainToolBar/flip_xax.png")
def _(c):
    c.poly([(4, 10), (12, 3), (20, 10)], INK, 1.6, True)
    c.poly([(4, 14), (12, 21), (20, 14)], BLUE, 1.6, True)
    c.line(2, 12, 22, 12, RED, 1.0)


@icon("images/mainToolBar/flip_yax.png")
def _(c):
    c.poly([(10, 4), (3, 12), (10, 20)], INK, 1.6, True)
    c.poly([(14, 4), (21, 12), (14, 20)], BLUE, 1.6, True)
    c.line(12, 2, 12, 22, RED, 1.0)


@icon("images/mainToolBar/rotate_left.png")
def _(c):
    c.ellipse(12, 12, 8, 8, a0=0, a1=270)
    c.arrow_head(12, 20, 0, RED, 5)


@icon("images/mainToolBar/rotate_right.png")
def _(c):
    c.ellipse(12, 12, 8, 8, a0=-90, a1=180)
    c.arrow_head(12, 20, 180, RED, 5)


@icon("images/mainToolBar/add_point.png")
def _(c):
    c.poly([(3, 19), (12, 5), (21, 19)])
    c.line(15, 3, 21, 3, GREEN, 2.0)
    c.line(18, 0, 18, 6, GREEN, 2.0)


@icon("images/mainToolBar/delete_point.png")
def _(c):
    c.poly([(3, 19), (12, 5), (21, 19)])
    c.line(15, 3, 21, 3, RED, 2.0)


@icon("images/mainToolBar/update.png")
def _(c):
    c.rect(4, 4, 14, 14)
    c.fill_rect(10, 10, 21, 21, BLUE)


@icon("images/mainToolBar/scale_comp.png")
def _(c):
    c.rect(3, 9, 15, 21, GREY, 1.0)
    c.rect(3, 3, 21, 21)
    c.line(12, 12, 20, 4, RED)


@icon("images/mainToolBar/delete.png")
def _(c):
    c.line(5, 5, 19, 19, RED, 2.4)
    c.line(19, 5, 5, 19, RED, 2.4)


# --- file, edit and view -----------------------------------------------------

def page(c):
    c.poly([(5, 2), (14, 2), (19, 7), (19, 22), (5, 22)], INK, 1.2, True)


@icon("images/File/new.png")
def _(c):
    page(c)
    c.line(14, 2, 14, 7, INK, 1.0)
    c.line(14, 7, 19, 7, INK, 1.0)


@icon("images/File/open.png")
def _(c):
    c.poly([(2, 6), (9, 6), (11, 8), (20, 8), (20, 19), (2, 19)], YELLOW, 1.6, True)
    c.line(2, 19, 6, 11, INK, 1.2)
    c.line(6, 11, 22, 11, INK, 1.2)
    c.line(22, 11, 20, 19, INK, 1.2)


@icon("images/File/save.png")
def _(c):
    c.rect(3, 3, 21, 21, BLUE)
    c.fill_rect(7, 3, 17, 10, GREY)
    c.rect(7, 14, 17, 21, INK, 1.0)


@icon("images/File/arrow_undo.png")
def _(c):
    c.ellipse(12, 14, 8, 6, a0=0, a1=160)
    c.arrow_head(4.5, 12, 100, BLUE, 5)


@icon("images/File/arrow_redo.png")
def _(c):
    c.ellipse(12, 14, 8, 6, a0=20, a1=180)
    c.arrow_head(19.5, 12, 80, BLUE, 5)


@icon("images/File/cut.png")
def _(c):
    c.ellipse(7, 18, 3, 3)
    c.ellipse(17, 18, 3, 3)
    c.line(9, 16, 17, 3)
    c.line(15, 16, 7, 3)


@icon("images/File/copy.png")
def _(c):
    c.rect(3, 3, 14, 16)
    c.rect(9, 8, 20, 21, BLUE)


@icon("images/File/paste.png")
def _(c):
    c.rect(4, 4, 20, 22, YELLOW)
    c.fill_rect(8, 2, 16, 6, INK)
    c.rect(9, 10, 18, 20, BLUE, 1.0)


def lens(c):
    c.ellipse(10, 10, 6, 6)
    c.line(14.5, 14.5, 21, 21, INK, 2.4)


@icon("images/File/zoom_in.png")
def _(c):
    lens(c)
    c.line(7, 10, 13, 10, GREEN)
    c.line(10, 7, 10, 13, GREEN)


@icon("images/File/zoom_out.png")
def _(c):
    lens(c)
    c.line(7, 10, 13, 10, RED)


@icon("images/File/zoom_to_selection.png")
def _(c):
    lens(c)
    c.rect(7, 7, 13, 13, BLUE, 1.0)


@icon("images/File/palette.png")
def _(c):
    c.ellipse(12, 12, 9, 8)
    c.fill_circle(8, 9, 2, RED)
    c.fill_circle(13, 7, 2, GREEN)
    c.fill_circle(17, 11, 2, BLUE)
    c.fill_circle(9, 15, 2, YELLOW)


@icon("images/File/pagesetup.png")
def _(c):
    page(c)
    for y in (8, 12, 16):
        c.line(8, y, 16, y, GREY, 1.0)
    c.line(2, 2, 2, 22, RED, 1.0)


@icon("images/File/library.png")
def _(c):
    for x, col in ((4, BLUE), (9, GREEN), (14, RED)):
        c.rect(x, 4, x + 4, 20, col, 1.4)
    c.line(18, 6, 22, 20, INK, 1.4)


# --- compounds, alignment, diverse --------------------------------------------

def two_shapes(c, colour=INK):
    c.rect(3, 3, 11, 11, colour, 1.2)
    c.ellipse(16, 16, 5, 5, colour, 1.2)


@icon("images/compounds/create.png")
def _(c):
    two_shapes(c)
    c.rect(1, 1, 23, 23, BLUE, 1.0)


@icon("images/compounds/break.png")
def _(c):
    two_shapes(c)
    c.poly([(1, 1), (8, 1)], BLUE, 1.0)
    c.poly([(16, 23), (23, 23), (23, 16)], BLUE, 1.0)


@icon("images/compounds/open.png")
def _(c):
    two_shapes(c, GREY)
    c.rect(1, 1, 23, 23, GREEN, 1.0)


@icon("images/compounds/close.png")
def _(c):
    two_shapes(c)
    c.rect(1, 1, 23, 23, RED, 1.0)


def align_bars(c, vertical_line, bars):
    c.line(*vertical_line, RED, 1.2)
    for b in bars:
        c.fill_rect(*b, BLUE)


@icon("images/align/alignLeft.png")
def _(c):
    align_bars(c, (3, 2, 3, 22), [(4, 5, 18, 10), (4, 14, 12, 19)])


@icon("images/align/alignRight.png")
def _(c):
    align_bars(c, (21, 2, 21, 22), [(6, 5, 20, 10), (12, 14, 20, 19)])


@icon("images/align/alignTop.png")
def _(c):
    align_bars(c, (2, 3, 22, 3), [(5, 4, 10, 18), (14, 4, 19, 12)])


@icon("images/align/alignBottom.png")
def _(c):
    align_bars(c, (2, 21, 22, 21), [(5, 6, 10, 20), (14, 12, 19, 20)])


@icon("images/align/alignCenterH.png")
def _(c):
    align_bars(c, (12, 2, 12, 22), [(5, 5, 19, 10), (8, 14, 16, 19)])


@icon("images/align/alignCenterV.png")
def _(c):
    align_bars(c, (2, 12, 22, 12), [(5, 5, 10, 19), (14, 8, 19, 16)])


@icon("images/align/alignCenterHV.png")
def _(c):
    c.line(12, 2, 12, 22, RED, 1.0)
    c.line(2, 12, 22, 12, RED, 1.0)
    c.rect(6, 6, 18, 18, BLUE)


@icon("images/diverse/Trazel.png")
def _(c):
    c.fill_rect(2, 2, 22, 22, (250, 250, 245, 255))
    c.rect(2, 2, 22, 22, BLUE, 1.2)
    c.line(6, 7, 18, 7, INK, 2.2)
    c.line(12, 7, 12, 19, INK, 2.2)
    c.line(14, 19, 20, 13, RED, 1.4)


@icon("images/diverse/clear.png")
def _(c):
    c.poly([(4, 20), (12, 8), (20, 20)], GREY, 1.2, True)
    c.line(12, 8, 18, 2, INK, 2.0)


@icon("images/diverse/play.png")
def _(c):
    c.poly([(6, 4), (20, 12), (6, 20)], GREEN, 2.0, True)


@icon("images/diverse/refresh.png")
def _(c):
    c.ellipse(12, 12, 8, 8, GREEN, 1.6, 30, 330)
    c.arrow_head(19, 8, -60, GREEN, 5)


@icon("images/diverse/add.png")
def _(c):
    c.line(12, 5, 12, 19, GREEN, 3.0)
    c.line(5, 12, 19, 12, GREEN, 3.0)


@icon("images/diverse/remove.png")
def _(c):
    c.line(5, 12, 19, 12, RED, 3.0)


@icon("images/diverse/reset_input.png")
def _(c):
    c.ellipse(12, 12, 7, 7, INK, 1.6, 90, 400)
    c.arrow_head(12, 5, 180, INK, 4)


@icon("images/diverse/convert.png")
def _(c):
    c.poly([(3, 12), (8, 4), (13, 12)])
    c.poly(spline_pts([(11, 20), (16, 12), (21, 20)]), BLUE)
    c.line(3, 20, 9, 20, RED, 1.2)
    c.arrow_head(9, 20, 0, RED, 3)


# --- grids --------------------------------------------------------------------

def square_grid(c, step):
    for v in range(2, 23, step):
        c.line(v, 2, v, 22, GREY, 1.0)
        c.line(2, v, 22, v, GREY, 1.0)


def iso_grid(c, step):
    for v in range(2, 23, step):
        c.line(v, 2, v, 22, GREY, 1.0)
    for k in range(-24, 24, step):
        c.line(2, 2 + k, 22, 2 + k + 11.5, GREY, 1.0)
        c.line(2, 2 + k + 11.5, 22, 2 + k, GREY, 1.0)


@icon("images/grid/grid_none.png")
def _(c):
    c.rect(2, 2, 22, 22, GREY, 1.0)
    c.line(4, 20, 20, 4, RED, 1.4)


@icon("images/grid/grid_small.png")
def _(c):
    square_grid(c, 4)


@icon("images/grid/grid_medium.png")
def _(c):
    square_grid(c, 6)


@icon("images/grid/grid_large.png")
def _(c):
    square_grid(c, 10)


@icon("images/grid/grid_iso_small.png")
def _(c):
    iso_grid(c, 5)


@icon("images/grid/grid_iso_medium.png")
def _(c):
    iso_grid(c, 8)


@icon("images/grid/grid_iso_large.png")
def _(c):
    iso_grid(c, 12)


@icon("images/grid/grid_custom.png")
def _(c):
    square_grid(c, 7)
    c.fill_circle(17, 17, 3, BLUE)


# --- line constraints and snapping ----------------------------------------------

@icon("images/constraints/unconstraint.png")
def _(c):
    c.poly([(3, 20), (9, 6), (15, 15), (21, 3)])


@icon("images/constraints/manhattan.png")
def _(c):
    c.poly([(3, 20), (3, 10), (12, 10), (12, 4), (21, 4)])


@icon("images/constraints/mountain.png")
def _(c):
    c.poly([(3, 20), (10, 13), (15, 18), (21, 12)])
    c.line(15, 18, 15, 18)


@icon("images/constraints/mounthattan.png")
def _(c):
    c.poly([(3, 20), (3, 13), (10, 6), (20, 6)])


@icon("images/constraints/latexarrow.png")
def _(c):
    c.line(3, 20, 19, 8)
    c.arrow_head(19, 8, -37, RED, 5)


@icon("images/constraints/latexline.png")
def _(c):
    c.line(3, 20, 21, 11)
    c.line(3, 20, 12, 2, GREY, 1.0)


def magnet(c, colour=RED):
    c.ellipse(12, 10, 7, 7, colour, 3.0, 180, 360)
    c.line(5, 10, 5, 3, colour, 3.0)
    c.line(19, 10, 19, 3, colour, 3.0)
    c.line(5, 3, 5, 1, GREY, 3.0)
    c.line(19, 3, 19, 1, GREY, 3.0)


@icon("images/grid/magnet.png")
def _(c):
    magnet(c)


@icon("images/snap/snap_grid.png")
def _(c):
    square_grid(c, 6)
    c.fill_circle(14, 14, 2.5, RED)


@icon("images/snap/snap_vertex.png")
def _(c):
    c.poly([(3, 20), (12, 6), (21, 20)])
    c.fill_circle(12, 6, 2.5, RED)


def folder(c):
    c.poly([(2, 7), (2, 20), (20, 20), (20, 8), (11, 8), (9, 5), (3, 5)], YELLOW, 1.6, True)


@icon("images/folder/folder_add.png")
def _(c):
    folder(c)
    c.line(17, 12, 17, 22, GREEN, 2.2)
    c.line(12, 17, 22, 17, GREEN, 2.2)


@icon("images/folder/folder_edit.png")
def _(c):
    folder(c)
    c.line(12, 21, 22, 11, BLUE, 2.2)
    c.line(11, 22, 12, 21, INK, 1.2)


@icon("images/folder/folder_delete.png")
def _(c):
    folder(c)
    c.line(13, 13, 21, 21, RED, 2.2)
    c.line(21, 13, 13, 21, RED, 2.2)


@icon("images/folder/arrow_refresh.png")
def _(c):
    c.ellipse(12, 12, 7, 7, GREEN, 2.0, 30, 330)
    c.arrow_head(18, 8, -60, GREEN, 5.0)


@icon("images/File/save32.png")
def _(c):
    c.rect(3, 3, 21, 21)
    c.fill_rect(7, 3, 17, 9, GREY)
    c.rect(6, 13, 18, 21, BLUE, 1.2)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for path, draw in ICONS.items():
        canvas = Canvas()
        draw(canvas)
        canvas.save(os.path.join(here, path))


if __name__ == "__main__":
    main()
