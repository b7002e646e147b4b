// The phasor diagram drawn from the desktop's own geometry
// (diagram/phasor-geometry.h, through WebBench.diagram): the same arrows,
// scales, grid and label places as the window's for the same bench. Only
// the SVG elements are made here.
import { addSvgElement as add, kSvg } from "./svg.js";
import { tr } from "./texts.js";

const kWidth = 460, kHeight = 460;
const kFont = '11px "DejaVu Sans", sans-serif';
const kPad = 8, kLabelGap = 3;  // as the desktop's painter
// The desktop's inks; the stale one dark enough for a text on white.
const kVoltageInk = "rgb(0, 90, 170)", kCurrentInk = "rgb(200, 70, 0)", kStaleInk = "rgb(110, 110, 110)";
const kGridInk = "rgb(225, 225, 225)", kAxisInk = "rgb(90, 90, 90)", kTextInk = "rgb(0, 0, 0)";

let measurer = null;
function textWidth(text) {
  measurer = measurer || document.createElement("canvas").getContext("2d");
  measurer.font = kFont;
  return measurer.measureText(text).width;
}
// A line of text, px, rounded up as the desktop's painter takes it.
function lineHeight() {
  textWidth("");
  const m = measurer.measureText("Hg");
  return Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
}

// An arrow from (x1, y1) to its tip (x2, y2); `kind` "phasor" or "axis".
function arrow(svg, x1, y1, x2, y2, ink, width, dashed, kind = "phasor") {
  // Shorter than half a pixel: a dot, as the desktop draws it.
  if (Math.hypot(x2 - x1, y2 - y1) < 0.5) {
    add(svg, "circle", { cx: x2, cy: y2, r: width, fill: ink, class: "dot" });
    return;
  }
  add(svg, "line", { x1, y1, x2, y2, stroke: ink, "stroke-width": width,
    ...(dashed ? { "stroke-dasharray": "6 3" } : {}), class: kind });
  const angle = Math.atan2(y2 - y1, x2 - x1), size = 8;
  const p = (a) => `${x2 - size * Math.cos(angle + a)},${y2 - size * Math.sin(angle + a)}`;
  add(svg, "polygon", { points: `${x2},${y2} ${p(0.35)} ${p(-0.35)}`, fill: ink });
}

// Draws a diagram into `svg`: `diagramOf(topographic, left, top, width,
// height, separator)` gives its geometry for the plot (WebBench.diagram for
// the bench, WebProtocol.rowDiagram for a row); gives the status line's text.
export function drawPhasors(svg, model, diagramOf, topographic, separator) {
  svg.replaceChildren();
  svg.setAttribute("viewBox", `0 0 ${kWidth} ${kHeight}`);
  svg.setAttribute("width", kWidth);
  svg.setAttribute("height", kHeight);
  svg.dataset.form = topographic ? "topographic" : "origin";
  add(svg, "rect", { x: 0, y: 0, width: kWidth, height: kHeight, fill: "#fff" });
  // The room as the desktop's painter (ui/diagram/phasor-painter.cpp)
  // divides it: the pad, the banner of a stale drawing, the title, the
  // foot's lines, a label's room around the grid.
  const kLine = lineHeight();
  const room = { left: kPad, top: kPad, width: kWidth - 2 * kPad, height: kHeight - 2 * kPad };
  const first = diagramOf(topographic, 0, 0, kWidth, kHeight, separator);
  const bannerTop = room.top;
  if (first.stale) room.top += kLine + 4 + 4;
  const titleTop = room.top;
  room.top += kLine + 4;
  const footLines = 2 + (first.kind === "phasors" && first.zero.length > 0 ? 1 : 0);
  const footTop = kHeight - kPad - footLines * kLine;
  const kMargin = textWidth("UR2 = U2") / 2 + kLabelGap;
  const plot = { left: room.left + kMargin, top: room.top + kLine, width: room.width - 2 * kMargin,
    height: footTop - room.top - 4 - 2 * kLine };
  const d = diagramOf(topographic, plot.left, plot.top, plot.width, plot.height, separator);
  svg.phasorRows = d.kind === "phasors" ? d.table : null;
  const text = (x, y, value, ink = kTextInk, anchor = "start") =>
    add(svg, "text", { x, y, fill: ink, "text-anchor": anchor }, value);
  if (d.kind !== "phasors") {
    const message = {
      nothing: d.stale ? "Последний пересчёт завершился ошибкой, диаграммы ещё нет: исправьте параметры на стенде"
        : "Диаграмма появится после пересчёта: включите источник кнопкой ON на стенде",
      "source-off": "Источник выключен",
      zero: "Напряжение ЛАТР равно нулю: все напряжения и токи равны нулю",
    }[d.kind];
    return tr("phasor_diagram::Window", message);
  }
  const stale = d.stale;
  const title = `${tr("phasor_diagram::Window", d.reverse ? "Обратное включение, питание со стороны C1" : "Прямое включение")}, `
    + tr("phasor_diagram::Window", topographic ? "топографическая диаграмма напряжений" : "векторы из начала координат");
  const baseline = kLine - 3;
  text(room.left, titleTop + baseline, title);
  if (stale) text(room.left + 4, bannerTop + 2 + baseline, tr("phasor_diagram::Window", "Диаграмма не текущая: последний пересчёт завершился ошибкой"), "rgb(160, 0, 0)");
  const g = d.grid, o = d.origin;
  svg.dataset.cell = d.cell;
  svg.dataset.origin = `${o.x},${o.y}`;
  for (let x = g.left; x <= g.left + g.width + 0.5; x += d.cell) add(svg, "rect", { x, y: g.top, width: 1, height: g.height, fill: kGridInk });
  for (let y = g.top; y <= g.top + g.height + 0.5; y += d.cell) add(svg, "rect", { x: g.left, y, width: g.width, height: 1, fill: kGridInk });
  arrow(svg, g.left, o.y, g.left + g.width + kMargin * 0.6, o.y, kAxisInk, 1, false, "axis");
  arrow(svg, o.x, g.top + g.height, o.x, g.top - kLine * 0.6, kAxisInk, 1, false, "axis");
  text(g.left + g.width + kMargin, o.y + 2 + baseline, "+1", kAxisInk, "end");
  text(o.x + 6, g.top - kLine + baseline, "+j", kAxisInk);
  const labels = new model.DiagramLabels(room.left, room.top, room.width, footTop - room.top,
    d.arrows.map((a) => [a.x1, a.y1, a.x2, a.y2]));
  labels.reserve(g.left + g.width, o.y + 2, kMargin, kLine);
  labels.reserve(o.x + 6, g.top - kLine, kMargin, kLine);
  const ink = (voltage) => (stale ? kStaleInk : voltage ? kVoltageInk : kCurrentInk);
  for (const a of d.arrows) arrow(svg, a.x1, a.y1, a.x2, a.y2, ink(a.voltage), a.main ? 2.2 : 1.4, !a.voltage);
  if (d.phi !== null) {
    const r = Math.max(14, Math.min(0.3 * Math.min(Math.hypot(d.u1[0] - o.x, d.u1[1] - o.y), Math.hypot(d.i1[0] - o.x, d.i1[1] - o.y)), 3 * d.cell));
    const end = (d.phi * Math.PI) / 180;
    add(svg, "path", { d: `M ${o.x + r} ${o.y} A ${r} ${r} 0 0 ${d.phi > 0 ? 1 : 0} ${o.x + r * Math.cos(end)} ${o.y + r * Math.sin(end)}`,
      fill: "none", stroke: stale ? kStaleInk : kTextInk });
    const value = `φ1 = ${d.phiText}°`, middle = end / 2;
    const [x, y] = labels.place(textWidth(value) + 4, kLine, o.x + r * Math.cos(middle), o.y + r * Math.sin(middle), middle);
    text(x + 2, y + baseline, value, stale ? kStaleInk : kTextInk);
  }
  for (const a of d.arrows) {
    const angle = Math.atan2(a.y2 - a.y1, a.x2 - a.x1);
    const [x, y] = a.mid
      ? labels.place(textWidth(a.name) + 4, kLine, (a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2, angle - Math.PI / 2)
      : labels.place(textWidth(a.name) + 4, kLine, a.x2, a.y2, angle);
    const label = text(x + 2, y + baseline, a.name, ink(a.voltage));
    label.classList.add("phasor-label");
  }
  labels.delete();
  let y = footTop + baseline;
  if (d.volts > 0) text(room.left, y, tr("phasor_diagram::Window", "напряжения: 1 дел. = %1 %2", d.voltsText, tr("phasor_diagram::Window", "В")), ink(true));
  y += kLine;
  if (d.amperes > 0) text(room.left, y, tr("phasor_diagram::Window", "токи: 1 дел. = %1 %2", d.amperesText, tr("phasor_diagram::Window", "А")), ink(false));
  y += kLine;
  if (d.zero.length > 0) text(room.left, y, tr("phasor_diagram::Window", "равны нулю: %1", d.zero.join(", ")));
  return stale ? tr("phasor_diagram::Window", "Диаграмма не текущая: последний пересчёт завершился ошибкой") : title;
}

// The table beside the drawing in `svg`, as the desktop's: name, modulus
// with its unit, angle, Re, Im; nothing before the first phasors.
export function phasorTable(svg) {
  const table = document.createElement("table");
  table.className = "protocol-table";
  table.id = "phasorTable";
  const caption = document.createElement("caption");
  caption.textContent = tr("phasor_diagram::Window", "Векторы: модуль, угол, Re, Im");
  table.append(caption);
  const head = table.createTHead().insertRow();
  for (const title of [tr("phasor_diagram::TableModel", "Вектор"), tr("phasor_diagram::TableModel", "Модуль"),
    tr("phasor_diagram::TableModel", "Угол, °"), "Re", "Im"]) {
    const th = document.createElement("th");
    th.scope = "col";
    th.textContent = title;
    head.append(th);
  }
  const body = table.createTBody();
  for (const [name, modulus, angle, re, im, voltage] of svg.phasorRows || []) {
    const row = body.insertRow();
    row.className = voltage ? "voltage" : "current";
    const unit = tr("phasor_diagram::Window", voltage ? "В" : "А");
    for (const text of [name, `${modulus} ${unit}`, angle, re, im]) row.insertCell().textContent = text;
  }
  return table;
}

// The drawing as an SVG file and as a PNG picture of it.
export function diagramSvgBlob(svg) {
  const copy = svg.cloneNode(true);
  copy.setAttribute("xmlns", kSvg);
  copy.setAttribute("font-family", "DejaVu Sans, sans-serif");
  copy.setAttribute("font-size", "11");
  return new Blob([new XMLSerializer().serializeToString(copy)], { type: "image/svg+xml" });
}
// The PNG is painted from the drawing's own elements: an SVG loaded as an
// image would come from a blob: address, which the page's policy refuses.
export function diagramPngBlob(svg, scale = 2) {
  const [, , width, height] = svg.getAttribute("viewBox").split(" ").map(Number);
  const canvas = document.createElement("canvas");
  canvas.width = width * scale;
  canvas.height = height * scale;
  const c = canvas.getContext("2d");
  c.scale(scale, scale);
  const attr = (e, name, fallback = 0) => (e.hasAttribute(name) ? e.getAttribute(name) : fallback);
  const number = (e, name) => Number(attr(e, name));
  const stroke = (e) => {
    const ink = attr(e, "stroke", "none");
    if (ink === "none") return;
    c.strokeStyle = ink;
    c.lineWidth = Number(attr(e, "stroke-width", 1));
    c.setLineDash(e.hasAttribute("stroke-dasharray") ? e.getAttribute("stroke-dasharray").split(/[ ,]+/).map(Number) : []);
    c.stroke();
  };
  const fill = (e) => {
    const ink = attr(e, "fill", "black");
    if (ink === "none") return;
    c.fillStyle = ink;
    c.fill();
  };
  c.font = kFont;
  for (const e of svg.querySelectorAll("*")) {
    c.beginPath();
    switch (e.localName) {
      case "rect":
        c.rect(number(e, "x"), number(e, "y"), number(e, "width"), number(e, "height"));
        fill(e);
        stroke(e);
        break;
      case "line":
        c.moveTo(number(e, "x1"), number(e, "y1"));
        c.lineTo(number(e, "x2"), number(e, "y2"));
        stroke(e);
        break;
      case "polygon":
      case "polyline": {
        const points = e.getAttribute("points").trim().split(/\s+/).map((p) => p.split(",").map(Number));
        points.forEach(([x, y], i) => (i === 0 ? c.moveTo(x, y) : c.lineTo(x, y)));
        if (e.localName === "polygon") {
          c.closePath();
          fill(e);
        }
        stroke(e);
        break;
      }
      case "circle":
        c.arc(number(e, "cx"), number(e, "cy"), number(e, "r"), 0, 2 * Math.PI);
        fill(e);
        stroke(e);
        break;
      case "path": {
        const path = new Path2D(e.getAttribute("d"));
        if (attr(e, "fill", "black") !== "none") {
          c.fillStyle = attr(e, "fill", "black");
          c.fill(path);
        }
        if (attr(e, "stroke", "none") !== "none") {
          c.strokeStyle = e.getAttribute("stroke");
          c.lineWidth = Number(attr(e, "stroke-width", 1));
          c.setLineDash([]);
          c.stroke(path);
        }
        break;
      }
      case "text":
        c.fillStyle = attr(e, "fill", "black");
        c.textAlign = { middle: "center", end: "right" }[attr(e, "text-anchor", "start")] || "left";
        c.fillText(e.textContent, number(e, "x"), number(e, "y"));
        break;
      default:
        break;
    }
  }
  return new Promise((resolve, reject) =>
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error("PNG"))), "image/png"));
}
