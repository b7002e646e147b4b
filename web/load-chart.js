// The load characteristic as the desktop's chart draws it
// (ui/protocol/load-chart.cpp): U2 and I1 against I2, η against Rн, for
// both connections; the measured rows as marks, the curves the
// coefficients of the four tests and the element values predict as lines.
// The points are the model's (WebProtocol.loadCharacteristic); only the SVG
// is made here.
import { addSvgElement as add } from "./svg.js";
import { tr, trn } from "./texts.js";

const kPlotWidth = 300, kPlotHeight = 260, kLine = 14, kTicks = 5, kTick = 4;
const kSideInk = ["#1f5fbf", "#c0392b"];  // direct, reverse
const kInk = "#202020", kGridInk = "#dcdcdc";
// Rн, U2, I2, I1, η in a point of the model's.
const kRn = 0, kU2 = 1, kI2 = 2, kI1 = 3, kEta = 4;

// Draws the chart into `svg`; gives the line that says what it shows.
export function drawLoadChart(svg, model, protocol, hidden, separator) {
  const sides = protocol.loadCharacteristic(hidden);
  svg.replaceChildren();
  const plots = [
    [tr("LoadChart", "U2 от I2"), `I2, ${tr("twoport::Unit", "А")}`, `U2, ${tr("twoport::Unit", "В")}`, kI2, kU2],
    [tr("LoadChart", "I1 от I2"), `I2, ${tr("twoport::Unit", "А")}`, `I1, ${tr("twoport::Unit", "А")}`, kI2, kI1],
    [tr("LoadChart", "КПД η от Rн"), `Rн, ${tr("twoport::Unit", "Ом")}`, "η", kRn, kEta],
  ];
  const legendHeight = 3 * kLine * 2 + 8;
  const width = kPlotWidth * plots.length, height = kPlotHeight + legendHeight;
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.setAttribute("width", width);
  svg.setAttribute("height", height);
  add(svg, "rect", { x: 0, y: 0, width, height, fill: "#fff" });
  const number = (v) => model.chartNumber(v, separator);
  plots.forEach(([title, xName, yName, xi, yi], k) => {
    const left = k * kPlotWidth;
    let xMax = 0, yMax = 0;
    for (const side of sides) {
      for (const p of side.measured) {
        xMax = Math.max(xMax, p[xi]);
        if (p[yi] !== null) yMax = Math.max(yMax, p[yi]);
      }
      for (const curve of [side.fromTests, side.fromElements]) {
        for (const p of curve.points || []) {
          xMax = Math.max(xMax, p[xi]);
          yMax = Math.max(yMax, p[yi]);
        }
      }
    }
    const axis = (largest) => {
      const step = model.chartStep(Math.max(largest, 1e-9) / kTicks);
      return { step, end: Math.max(step, Math.ceil(largest / step - 1e-9) * step) };
    };
    const x = axis(xMax), y = axis(yMax);
    const frame = { left: left + 52, top: 2.75 * kLine, right: left + kPlotWidth - 12, bottom: kPlotHeight - 2 * kLine - kTick };
    const at = (vx, vy) => [frame.left + (vx / x.end) * (frame.right - frame.left),
      frame.bottom - (vy / y.end) * (frame.bottom - frame.top)];
    add(svg, "text", { x: left + kPlotWidth / 2, y: kLine - 2, "text-anchor": "middle", fill: kInk }, title);
    add(svg, "text", { x: left + 6, y: 2 * kLine - 2, fill: kInk }, yName);
    add(svg, "text", { x: left + kPlotWidth - 12, y: kPlotHeight - 4, "text-anchor": "end", fill: kInk }, xName);
    for (let i = 0; x.step * i <= x.end + x.step / 2; ++i) {
      const [px, py] = at(x.step * i, 0);
      add(svg, "line", { x1: px, y1: frame.top, x2: px, y2: py, stroke: kGridInk });
      add(svg, "line", { x1: px, y1: py, x2: px, y2: py + kTick, stroke: kInk });
      add(svg, "text", { x: px, y: py + kTick + 11, "text-anchor": "middle", fill: kInk }, number(x.step * i));
    }
    for (let i = 0; y.step * i <= y.end + y.step / 2; ++i) {
      const [px, py] = at(0, y.step * i);
      add(svg, "line", { x1: px, y1: py, x2: frame.right, y2: py, stroke: kGridInk });
      add(svg, "line", { x1: px - kTick, y1: py, x2: px, y2: py, stroke: kInk });
      add(svg, "text", { x: px - kTick - 2, y: py + 4, "text-anchor": "end", fill: kInk }, number(y.step * i));
    }
    add(svg, "rect", { x: frame.left, y: frame.top, width: frame.right - frame.left, height: frame.bottom - frame.top,
      fill: "none", stroke: kInk });
    sides.forEach((side, s) => {
      for (const [curve, dashed] of [[side.fromTests, false], [side.fromElements, true]]) {
        if (!curve.points || curve.points.length === 0) continue;
        const points = curve.points.map((p) => at(p[xi], p[yi]).map((v) => v.toFixed(1)).join(",")).join(" ");
        add(svg, "polyline", { points, fill: "none", stroke: kSideInk[s], "stroke-width": 1.5,
          ...(dashed ? { "stroke-dasharray": "5 3" } : {}), class: dashed ? "from-elements" : "from-tests" });
      }
      // The marks of a side as one path, however many rows: direct circles,
      // reverse squares, told apart without the colour too.
      const marks = [];
      for (const p of side.measured) {
        if (p[yi] === null) continue;
        const [px, py] = at(p[xi], p[yi]).map((v) => v.toFixed(1));
        marks.push(s === 0 ? `M${px - 3.5},${py}a3.5,3.5 0 1,0 7,0a3.5,3.5 0 1,0 -7,0`
          : `M${px - 3.5},${py - 3.5}h7v7h-7z`);
      }
      if (marks.length > 0) {
        const path = add(svg, "path", { d: marks.join(""), fill: "none", stroke: kSideInk[s], class: "measured" });
        path.dataset.points = String(marks.length);
      }
    });
  });
  // The legend: each connection, its U1, what is drawn and why a curve is not.
  let row = kPlotHeight + 4;
  const names = [tr("LoadChart", "Прямое включение"), tr("LoadChart", "Обратное включение")];
  sides.forEach((side, s) => {
    const head = side.measured.length > 0
      ? names[s] + tr("LoadChart", ", U1 = %1 %2", number(side.U1), tr("twoport::Unit", "В")) : names[s];
    add(svg, "text", { x: 8, y: row + 11, fill: kSideInk[s] }, head);
    row += kLine;
    const parts = [trn("LoadChart", "измерено (точек: %n)", side.measured.length)];
    for (const [curve, name] of [[side.fromTests, "по A, B, C, D из опытов"], [side.fromElements, "по параметрам элементов"]]) {
      parts.push(curve.points ? tr("LoadChart", name) : `${tr("LoadChart", name)}: ${curve.reason}`);
    }
    add(svg, "text", { x: 20, y: row + 11, fill: kInk }, parts.join("; "));
    row += kLine + 4;
  });
  const count = sides[0].measured.length + sides[1].measured.length;
  return count > 0 ? `${names[0]}: ${sides[0].measured.length}; ${names[1]}: ${sides[1].measured.length}`
    : sides[0].fromTests.reason;
}
