"""What the browser tests read off a drawing or a page: the desktop's phasor
diagram as its painter draws it (the SVG of tests/ui/diagram-svg), the
page's own diagram, and the Russian left on a page shown in English."""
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


def page_diagram(driver):
    """The page's diagram (#phasorSvg): its arrows per stroke as the page
    writes it, each [x1, y1, x2, y2]; the origin; the cell; the texts."""
    got = driver.execute_script("""
        const svg = document.getElementById('phasorSvg');
        return {cell: Number(svg.dataset.cell), origin: svg.dataset.origin.split(',').map(Number),
                texts: [...svg.querySelectorAll('text')].map(t => t.textContent),
                lines: [...svg.querySelectorAll('line.phasor')].map(l => [l.getAttribute('stroke'),
                  ...['x1', 'y1', 'x2', 'y2'].map(a => Number(l.getAttribute(a)))])};""")
    arrows = {}
    for ink, *points in got["lines"]:
        arrows.setdefault(ink, []).append(points)
    return arrows, got["origin"], got["cell"], got["texts"]


def russian_texts(driver, root="document.documentElement"):
    """Every text under `root` (a script expression), and every aria-label
    and title, that holds a Cyrillic letter."""
    return driver.execute_script(f"""
        const out = [];
        const walker = document.createTreeWalker({root}, NodeFilter.SHOW_TEXT);
        while (walker.nextNode()) {{
          const t = walker.currentNode.textContent;
          if (/[А-Яа-яЁё]/.test(t)) out.push(t.trim());
        }}
        for (const e of document.querySelectorAll('[aria-label], [title]'))
          for (const a of ['aria-label', 'title'])
            if (/[А-Яа-яЁё]/.test(e.getAttribute(a) || '')) out.push(e.getAttribute(a));
        return out;""")
