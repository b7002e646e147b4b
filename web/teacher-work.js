// One student's work drawn on the teacher's page: the phasor diagram of a
// row, the load characteristic and the report, each from the model in
// WebAssembly (bench-model.mjs) reading the protocol the server writes for
// the teacher, so the same geometry, tables and captions as the student's
// page and the desktop. The teacher's protocol carries the element values
// of a hidden variant too, and they are shown: the teacher set them.
//
//   showWork(file, { mark }) -> the rows' diagrams, the chart and the report ready;
//   showRow(2) -> row 3's diagram, its button pressed
import { inEnglishNow, tr } from "./texts.js";
import { drawPhasors, phasorTable } from "./diagram.js";
import { drawLoadChart } from "./load-chart.js";

const kHidden = false;  // the teacher sees the element values, also of a hidden variant
const $ = (id) => document.getElementById(id);

let model = null;
let protocol = null;
let shownRow = -1;
// The numbers under the rows' own separator, as the server's tables beside them.
let separator = ".";

// The model once, or the reason it cannot run, said on the page; its texts
// in the page's language at each drawing.
let loading = null;
let english = null;
async function loadModel() {
  loading = loading || (async () => {
    const { default: loadBenchModel } = await import("./bench-model.mjs");
    return loadBenchModel();
  })();
  const loaded = await loading;
  if (inEnglishNow() && !english) {
    english = await fetch("translations-en.json").then((r) => (r.ok ? r.json() : []), () => []);
  }
  loaded.useTranslations(english || [], inEnglishNow());
  return loaded;
}

function element(tag, text, attributes = {}) {
  const node = document.createElement(tag);
  if (text !== undefined && text !== null) node.textContent = String(text);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  return node;
}

function svgElement(attributes) {
  const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
  for (const [name, value] of Object.entries(attributes)) svg.setAttribute(name, value);
  return svg;
}

// The report's title block: the header's values, the teacher's mark if set;
// a value not given leaves a line to write on, as the desktop's report.
function showTitleBlock(header, mark) {
  for (const place of document.querySelectorAll("#report [data-report]")) {
    const value = place.dataset.report === "mark" ? mark : header[place.dataset.report];
    place.textContent = value || "____________________";
  }
}

// The mark as the server kept it, into the report's title block.
export function setReportMark(mark) {
  $("report").querySelector('[data-report="mark"]').textContent = mark || "____________________";
}

// Table 1 as the desktop's report prints it, the element columns included.
function measurementTable() {
  const table = element("table", null, { class: "protocol-table", id: "reportMeasurements" });
  table.append(element("caption", tr("ProtocolWindow", "Таблица 1. Измерения")));
  const head = table.createTHead().insertRow();
  for (const title of protocol.measurementHeader(kHidden)) head.append(element("th", title, { scope: "col" }));
  const body = table.createTBody();
  for (let i = 0; i < protocol.size(); ++i) {
    const row = body.insertRow();
    for (const text of protocol.measurementRow(i, kHidden, separator)) row.insertCell().textContent = text;
  }
  return table;
}

function derivedTables() {
  return protocol.derivedChanges(kHidden, true, separator).tables.map((t) => {
    const table = element("table", null, { class: "protocol-table" });
    table.append(element("caption", t.title));
    const head = table.createTHead().insertRow();
    for (const title of t.header) head.append(element("th", title, { scope: "col" }));
    const body = table.createTBody();
    for (const [, cells] of t.rows) {
      const row = body.insertRow();
      for (const c of cells) {
        const td = row.insertCell();
        td.textContent = c.text;
        if (c.reason) td.append(element("small", ` (${c.reason})`));
      }
    }
    return table;
  });
}

// The diagrams the report shows (each test's row and the newest under load).
function reportDiagrams() {
  return protocol.reportDiagrams().map(([row, caption]) => {
    const figure = element("figure");
    const svg = svgElement({ role: "img", "aria-label": caption });
    drawPhasors(svg, model, (...plot) => protocol.rowDiagram(row, ...plot), false, separator);
    figure.append(element("figcaption", caption), svg);
    return figure;
  });
}

// Row i's diagram in the chosen form, and its button pressed in the rows' table.
export function showRow(i) {
  if (!protocol || i < 0 || i >= protocol.size()) return;
  shownRow = i;
  const topographic = $("diagramForm").value === "topographic";
  $("diagramRow").textContent = String(i + 1);
  const svg = $("phasorSvg");
  $("diagramStatus").textContent = drawPhasors(svg, model, (...plot) => protocol.rowDiagram(i, ...plot), topographic,
    separator);
  svg.dataset.row = String(i + 1);
  $("phasorTableBox").replaceChildren(phasorTable(svg));
  for (const button of document.querySelectorAll("#rowsTable button[data-row]")) {
    button.setAttribute("aria-pressed", String(Number(button.dataset.row) === i));
  }
}

// Reads the teacher's copy of the protocol (`file`, as protocol.csv gives
// it) and draws the work; `mark` goes into the report's title block.
export async function showWork(file, { mark = "" } = {}) {
  $("work").hidden = false;
  $("workStatus").textContent = "";
  $("student").classList.remove("with-report");
  try {
    model = await loadModel();
  } catch (fault) {
    // A site without the model (the API alone): the tables still stand.
    $("workStatus").textContent = tr("ClassServer", "Диаграммы и отчёт не построены: модель стенда не загрузилась (%1).",
      fault.message || fault);
    $("workFigures").hidden = true;
    return;
  }
  $("workFigures").hidden = false;
  protocol = protocol || new model.WebProtocol();
  const refusal = protocol.restore(file);
  if (refusal) {
    $("workStatus").textContent = tr("ClassServer", "Протокол не читается: %1", refusal);
    $("workFigures").hidden = true;
    return;
  }
  separator = protocol.recordedSeparator();
  const rows = protocol.size();
  $("rowDiagramBox").hidden = rows === 0;
  if (rows > 0) showRow(shownRow >= 0 && shownRow < rows ? shownRow : rows - 1);
  $("loadStatus").textContent = drawLoadChart($("loadSvg"), model, protocol, kHidden, separator);
  showTitleBlock(protocol.header(), mark);
  $("reportTables").replaceChildren(measurementTable(), ...derivedTables());
  $("reportDiagrams").replaceChildren(...reportDiagrams());
  $("student").classList.add("with-report");
}

// Another student opened: no row of the last one is kept.
export function forgetWork() {
  shownRow = -1;
  if (protocol) protocol.clear();
}

export function wireWork() {
  $("diagramForm").addEventListener("change", () => showRow(shownRow));
  // A row's button brings its diagram into sight.
  $("rowsTable").addEventListener("click", (event) => {
    if (event.target.closest("button[data-row]")) $("rowDiagramBox").scrollIntoView({ block: "nearest" });
  });
}
