// The phasor diagram of the bench's state, from the origin: voltages and
// currents each on a scale of their own, the longest reaching the edge. The
// phasors are the model's; only the drawing is done here.
const kSvg = "http://www.w3.org/2000/svg";
const kVoltages = ["U1", "UR1", "UL1", "UR2", "UC1", "U2"];
const kCurrents = ["I1", "Iin", "IC0", "IR2", "I2"];
const kRadius = 200;

function add(parent, name, attributes, text) {
  const element = document.createElementNS(kSvg, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = text;
  parent.append(element);
  return element;
}

function group(svg, phasors, names, colour) {
  const longest = Math.max(...names.map((n) => Math.hypot(phasors[n].re, phasors[n].im)));
  if (!(longest > 0)) return;
  for (const name of names) {
    const { re, im } = phasors[name];
    const length = Math.hypot(re, im);
    if (!(length > 0)) continue;
    const x = (re / longest) * kRadius;
    const y = (-im / longest) * kRadius;
    add(svg, "line", { x1: 0, y1: 0, x2: x, y2: y, stroke: colour, "stroke-width": 1.5, "marker-end": `url(#arrow-${colour})` });
    add(svg, "text", { x: x + 4, y: y - 4, fill: colour }, name);
  }
}

export function drawPhasors(svg, phasors) {
  svg.replaceChildren();
  const defs = add(svg, "defs", {});
  for (const colour of ["blue", "firebrick"]) {
    const marker = add(defs, "marker", { id: `arrow-${colour}`, viewBox: "0 0 10 10", refX: 10, refY: 5,
      markerWidth: 7, markerHeight: 7, orient: "auto-start-reverse" });
    add(marker, "path", { d: "M 0 0 L 10 5 L 0 10 z", fill: colour });
  }
  add(svg, "line", { x1: -kRadius - 20, y1: 0, x2: kRadius + 20, y2: 0, stroke: "#999" });
  add(svg, "line", { x1: 0, y1: -kRadius - 20, x2: 0, y2: kRadius + 20, stroke: "#999" });
  add(svg, "text", { x: kRadius + 6, y: -4, fill: "#555" }, "+1");
  add(svg, "text", { x: 4, y: -kRadius - 8, fill: "#555" }, "+j");
  if (!phasors) return;
  group(svg, phasors, kVoltages, "blue");
  group(svg, phasors, kCurrents, "firebrick");
}
