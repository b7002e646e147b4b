"""The desktop's phasor diagram as its painter draws it, read from the SVG of
tests/ui/diagram-svg: the tests of the page and of the teacher's page compare
their own drawings with it."""
import os
import re
import subprocess

# The painter's ink of the axes (ui/diagram/phasor-painter.h).
AXIS_INK = "#5a5a5a"


def desktop_diagram(program, options):
    """The diagram of `program OPTIONS`: the arrows per ink (#rrggbb), each
    (x1, y1, x2, y2) from its foot to its tip in the SVG's pixels; the
    origin; the grid's cell in pixels; and the texts, stripped."""
    svg = subprocess.run([program, *options], capture_output=True, check=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout.decode()
    arrows, line, grid_x = {}, None, set()
    for attributes, body in re.findall(r'<g ([^>]*)>(.*?)</g>', svg, re.S):
        stroke = re.search(r'stroke="(#[0-9a-f]{6})"', attributes)
        fill = re.search(r'fill="(#[0-9a-f]{6})"', attributes)
        polyline = re.search(r'points="([-\d.]+),([-\d.]+) ([-\d.]+),([-\d.]+) "', body)
        head = re.search(r'd="M([-\d.]+),([-\d.]+) L', body)
        rect = re.search(r'<rect x="([-\d.]+)" y="[-\d.]+" width="1"', body)
        if polyline and stroke:
            line = (stroke.group(1), float(polyline.group(1)), float(polyline.group(2)))
        elif head and fill and line and line[0] == fill.group(1):
            arrows.setdefault(line[0], []).append((line[1], line[2], float(head.group(1)), float(head.group(2))))
            line = None
        elif rect:
            grid_x.add(float(rect.group(1)))
    xs = sorted(grid_x)
    cell = min(b - a for a, b in zip(xs, xs[1:]))
    axes = arrows.pop(AXIS_INK)
    origin = (axes[1][2], axes[0][3])  # the vertical axis's tip x, the horizontal one's tip y
    texts = [t.strip() for t in re.findall(r"<text[^>]*>([^<]*)</text>", svg, re.S)]
    return arrows, origin, cell, texts
