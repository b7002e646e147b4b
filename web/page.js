// The bench page: its controls, bound to the model in WebAssembly
// (bench-model.mjs). Nothing here computes a reading or words a model's
// text: the model gives every label, error box text, hint and table.
import loadBenchModel from "./bench-model.mjs";
import { browserLanguage, browserSeparator, setTranslations, tr, translatePage } from "./texts.js";
import { drawPhasors } from "./diagram.js";
import { classroom } from "./class.js";

const kStore = {
  language: "twoport-language", separator: "twoport-separator", protocol: "twoport-protocol",
  variant: "twoport-variant", variantName: "twoport-variant-name",
};
const kMaxPosition = 180;
const kPageStep = 2;
const kReadingIds = ["Label7", "Label11", "Label12", "Label13", "Label14"];
const kReadingNames = ["U1, В", "I1, А", "U2, В", "I2, А", "P, Вт"];
const kFieldIds = ["r1in", "l1in", "rin", "c1in"];
const kSwitchIds = ["kzcheck", "hhcheck", "c0check", "obratnoecheck"];  // in the model's Switch order
const kSliderIds = ["U1track", "rntrack"];
const kHeaderIds = ["headerStudent", "headerGroup", "headerVariant", "headerDate"];
const kElementColumns = [10, 11, 12, 13];  // R1, L1, R, C1 in kMeasurementHeader

const $ = (id) => document.getElementById(id);

function stored(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}
function store(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch {
    // A browser without storage still runs the bench.
  }
}

const model = await loadBenchModel();
const entries = await (await fetch("translations-en.json")).json();

let language = stored(kStore.language) || browserLanguage();
let separator = stored(kStore.separator) || browserSeparator();
if (separator !== "," && separator !== ".") separator = ".";

const bench = new model.WebBench(separator);
const protocol = new model.WebProtocol();
let lastError = "";  // the error box text of the last failed recalculation
const positions = [0, 100];

function applyLanguage() {
  model.useTranslations(entries, language === "en");
  setTranslations(entries, language === "en");
  translatePage();
  $("procedure").href = language === "en" ? "procedure-en.html" : "procedure.html";
  $("language").value = language;
  $("separator").value = separator;
  showFieldsHidden();
  showProtocol();
}

// --- The bench window.

function syncControls() {
  kFieldIds.forEach((id, i) => bench.setField(i, $(id).value));
  kSwitchIds.forEach((id, i) => bench.setChecked(i, $(id).checked));
  positions.forEach((position, i) => bench.setPosition(i, position));
}

function showResult(result) {
  const labels = result.labels;
  for (let i = 0; i < kReadingIds.length; ++i) $(kReadingIds[i]).textContent = labels[i];
  $("Shape1").hidden = !result.lamps[0];
  $("Shape2").hidden = !result.lamps[1];
  $("readings").classList.toggle("stale", !result.succeeded);
  // Spoken as the desktop names its readings, with its note while they are stale.
  const spoken = labels.map((label, i) => `${tr("TForm3", kReadingNames[i])}: ${label}`).join("; ");
  $("readingsSpoken").textContent = result.succeeded
    ? spoken
    : tr("TForm3", "%1 Показание не текущее: последний пересчёт завершился ошибкой.", spoken);
  if (!result.succeeded) {
    lastError = result.error;
    showErrorBox(result.error, result.hint);
  } else {
    lastError = "";
    redrawDiagram();
  }
}

// Once a frame however many steps a drag makes: the readings are what must
// follow the slider at once.
let diagramPending = false;
function redrawDiagram() {
  if (diagramPending) return;
  diagramPending = true;
  requestAnimationFrame(() => {
    diagramPending = false;
    drawPhasors($("phasorSvg"), bench.phasors());
  });
}

// The controls as they stand, for a class server (web/class.js).
function controlsOf(event) {
  return { event, fields: kFieldIds.map((id) => $(id).value), switches: kSwitchIds.map((id) => $(id).checked),
    sliders: [...positions], separator };
}

// One handler of the window: the controls as they stand, then the event.
// A hidden variant on a class server is recalculated there.
function press(event) {
  syncControls();
  if (classroom.remote) {
    const shown = kReadingIds.map((id) => $(id).textContent);
    classroom.recalculate(controlsOf(event), shown).then((result) => result && showResult(result));
    return;
  }
  if (classroom.active) classroom.state(controlsOf(event));
  showResult(bench.press(event));
}

let focusBeforeBox = null;
function showErrorBox(text, hint) {
  const box = $("errorBox");
  $("errorBoxText").textContent = text;
  $("errorBoxHint").textContent = hint;
  $("errorBoxHint").hidden = hint === "";
  if (box.open) return;
  focusBeforeBox = document.activeElement;
  box.showModal();
  $("errorBoxOk").focus();
}
$("errorBox").addEventListener("close", () => {
  if (focusBeforeBox && focusBeforeBox.focus) focusBeforeBox.focus();
});

for (const id of kSwitchIds) $(id).addEventListener("change", (e) => press(e.target.dataset.event));
$("Button1").addEventListener("click", () => press("on"));
$("Button2").addEventListener("click", () => press("off"));

// Sliders: the arrow keys by 1, Page Up and Page Down and a click in the
// channel by 2, Home and End to the ends; every key press and every drag
// step reports the position, also when it did not change.
function setPosition(slider, position) {
  const i = Number(slider.dataset.slider);
  positions[i] = Math.max(0, Math.min(kMaxPosition, position));
  slider.setAttribute("aria-valuenow", String(positions[i]));
  slider.querySelector(".thumb").style.top = `${8 + (positions[i] / kMaxPosition) * (slider.clientHeight - 16)}px`;
  press(slider.dataset.event);
}
function positionAt(slider, clientY) {
  const box = slider.getBoundingClientRect();
  return Math.round(((clientY - box.top - 8) / (box.height - 16)) * kMaxPosition);
}
for (const id of kSliderIds) {
  const slider = $(id);
  const ticks = slider.querySelector(".ticks");
  for (let mark = 0; mark <= kMaxPosition; mark += 10) {
    const tick = document.createElement("span");
    tick.style.top = `${8 + (mark / kMaxPosition) * (217 - 16)}px`;
    ticks.append(tick);
  }
  const i = Number(slider.dataset.slider);
  slider.querySelector(".thumb").style.top = `${8 + (positions[i] / kMaxPosition) * (217 - 16)}px`;
  slider.addEventListener("keydown", (e) => {
    const now = positions[i];
    const step = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1, PageDown: kPageStep, PageUp: -kPageStep }[e.key];
    if (step !== undefined) setPosition(slider, now + step);
    else if (e.key === "Home") setPosition(slider, 0);
    else if (e.key === "End") setPosition(slider, kMaxPosition);
    else return;
    e.preventDefault();
  });
  let dragging = false;
  slider.addEventListener("pointerdown", (e) => {
    slider.focus();
    const thumb = slider.querySelector(".thumb").getBoundingClientRect();
    if (e.clientY >= thumb.top - 2 && e.clientY <= thumb.bottom + 2) {
      dragging = true;
      slider.setPointerCapture(e.pointerId);
    } else {
      setPosition(slider, positions[i] + (e.clientY > thumb.bottom ? kPageStep : -kPageStep));
    }
    e.preventDefault();
  });
  slider.addEventListener("pointermove", (e) => {
    if (dragging) setPosition(slider, positionAt(slider, e.clientY));
  });
  slider.addEventListener("pointerup", () => {
    if (!dragging) return;
    dragging = false;
    setPosition(slider, positions[i]);
  });
}

// --- The variant.

// A hidden variant's fields say so and take no typing; the bench keeps the
// values, the page never shows them.
function showFieldsHidden() {
  const hidden = bench.hidden();
  kFieldIds.forEach((id) => {
    const field = $(id);
    field.readOnly = hidden;
    if (hidden) field.value = tr("TForm3", "скрыто");
    const description = $(`${id}-desc`);
    const own = tr(...field.dataset.trDesc.split("|"));
    description.textContent = hidden
      ? tr("TForm3", "%1. Значение скрыто: преподаватель выдал вариант со скрытыми параметрами элементов, "
        + "четырехполюсник определяется по измерениям на его зажимах", own)
      : own;
  });
}

function isoToday() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

// The fields and the header take the variant's values (at the start, the
// fields alone: the header is the stored protocol's); "" when read, else the
// error box's text naming the file and its line, and nothing changes.
function openVariant(bytes, name, fromStart = false) {
  const variant = bench.openVariant(bytes, name, separator);
  if (variant.error) return variant.error;
  if (!variant.hidden) kFieldIds.forEach((id, i) => ($(id).value = variant.fields[i]));
  if (fromStart) return "";  // the page is shown once all is read
  protocol.useVariant(variant.student, variant.group, variant.variant, isoToday());
  saveProtocol();
  showFieldsHidden();
  showProtocol();
  return "";
}

$("openVariant").addEventListener("change", async (e) => {
  const file = e.target.files[0];
  e.target.value = "";
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  const problem = openVariant(bytes, file.name);
  if (problem) {
    showErrorBox(problem, "");
    return;
  }
  // Read, so valid UTF-8: kept as text for the next visit.
  store(kStore.variant, new TextDecoder().decode(bytes));
  store(kStore.variantName, file.name);
});

// --- The protocol.

function saveProtocol() {
  store(kStore.protocol, protocol.file());
}

function showHeader() {
  const header = protocol.header();
  for (const id of kHeaderIds) $(id).value = header[$(id).dataset.key];
}
for (const id of kHeaderIds) {
  $(id).addEventListener("change", (e) => {
    protocol.setHeader(e.target.dataset.key, e.target.value.trim());
    saveProtocol();
    showHeader();
  });
}

function cell(row, text, tag = "td") {
  const element = document.createElement(tag);
  element.textContent = text;
  row.append(element);
  return element;
}

const kMeasurementHeader = ["№", "Опыт", "Включение", "C0", "U1, В", "I1, А", "P, Вт", "U2, В", "I2, А", "Rн, Ом",
  "R1, Ом", "L1, Гн", "R, Ом", "C1, мкФ", "Примечание"];

function measurementTable(marks) {
  // A hidden variant's rows hold its values: the table leaves them out.
  const shown = (column) => !bench.hidden() || !kElementColumns.includes(column);
  const table = document.createElement("table");
  table.className = "protocol-table";
  table.id = "measurements";
  const caption = document.createElement("caption");
  caption.textContent = tr("ProtocolWindow", "Таблица 1. Измерения");
  table.append(caption);
  const head = table.createTHead().insertRow();
  cell(head, "", "th").append(Object.assign(document.createElement("span"), {
    className: "visually-hidden", textContent: tr("ProtocolWindow", "Удалить строки") }));
  for (const [column, title] of kMeasurementHeader.entries()) {
    if (!shown(column)) continue;
    const th = cell(head, tr("MeasurementModel", title), "th");  // "C0" has no translation and stays
    th.scope = "col";
  }
  const body = table.createTBody();
  for (let i = 0; i < protocol.size(); ++i) {
    const row = protocol.row(i);
    const line = body.insertRow();
    if (marks[i]) line.className = "marked";
    const pick = document.createElement("input");
    pick.type = "checkbox";
    pick.className = "pick";
    pick.dataset.row = String(i);
    pick.setAttribute("aria-label", `№ ${i + 1}`);
    line.insertCell().append(pick);
    cell(line, String(i + 1));
    const test = cell(line, row.test);
    if (marks[i]) test.title = marks[i];
    cell(line, row.connection);
    cell(line, tr("MeasurementModel", row.c0 ? "да" : "нет"));
    const labels = row.labels;  // U1, I1, U2, I2, P; the table shows U1, I1, P, U2, I2
    for (const k of [0, 1, 4, 2, 3]) cell(line, labels[k]);
    cell(line, row.rn);
    if (shown(kElementColumns[0])) for (const field of row.fields) cell(line, field);
    const note = document.createElement("input");
    note.type = "text";
    note.value = row.note;
    note.setAttribute("aria-label", `${tr("MeasurementModel", "Примечание")} № ${i + 1}`);
    note.addEventListener("change", () => {
      protocol.setNote(i, note.value);
      saveProtocol();
    });
    line.insertCell().append(note);
  }
  return table;
}

function derivedTable(table) {
  const element = document.createElement("table");
  element.className = "protocol-table";
  const caption = document.createElement("caption");
  caption.textContent = table.title;
  element.append(caption);
  const head = element.createTHead().insertRow();
  for (const title of table.header) cell(head, title, "th").scope = "col";
  const body = element.createTBody();
  for (const cells of table.rows) {
    const row = body.insertRow();
    for (const c of cells) {
      const td = cell(row, c.text);
      if (c.reason) {
        td.className = "unknown";
        td.title = c.reason;
        td.append(Object.assign(document.createElement("span"), { className: "visually-hidden", textContent: `: ${c.reason}` }));
      }
    }
  }
  return element;
}

function showProtocol() {
  const derived = protocol.derived(bench.hidden());
  const holder = $("tables");
  showHeader();
  holder.replaceChildren(measurementTable(derived.marks), ...derived.tables.map(derivedTable));
}

// On a class server the server records the row from the controls and
// keeps the protocol; the page shows the server's.
async function recordInClass() {
  const result = await classroom.record(controlsOf(null));
  if (result.refusal) {
    showErrorBox(classroom.refusalText(result.refusal, lastError), "");
  } else if (!result.offline) {
    if (result.file && !protocol.read(result.file)) showProtocol();
    $("protocolStatus").textContent = `${tr("ProtocolCommands", "Записать показания")}: № ${result.number}`;
  }
}

function record() {
  syncControls();
  if (classroom.active) {
    recordInClass();
    return;
  }
  const refusal = protocol.record(bench);
  const messages = {
    nothing: () => tr("ProtocolBook", "Показаний ещё нет: соберите схему опыта, включите источник кнопкой ON, затем запишите показания"),
    "source-off": () => tr("ProtocolBook", "Источник выключен: показания не записаны. Включите источник кнопкой ON"),
    "zero-voltage": () => tr("ProtocolBook", "Напряжение источника равно нулю: показания не записаны. Поднимите напряжение движком U1"),
    failed: () => tr("ProtocolBook", "Последний пересчёт остановлен ошибкой «%1»: показания не записаны. Исправьте параметры и пересчитайте, затем запишите показания", lastError),
    full: () => tr("ProtocolBook", "В протоколе уже %1 строк: больше в один файл не входит", 100000),
  };
  if (refusal) {
    showErrorBox(messages[refusal](), "");
    return;
  }
  saveProtocol();
  showProtocol();
  $("protocolStatus").textContent = `${tr("ProtocolCommands", "Записать показания")}: № ${protocol.size()}`;
}

$("recordReadings").addEventListener("click", record);
document.addEventListener("keydown", (e) => {
  if (e.key !== "F1") return;
  e.preventDefault();
  window.open($("procedure").href, "_blank");
});
document.addEventListener("keydown", (e) => {
  if ((e.ctrlKey || e.altKey) && !e.shiftKey && (e.key === "r" || e.key === "R" || e.key === "к" || e.key === "К")) {
    e.preventDefault();
    record();
  }
});

$("saveProtocol").addEventListener("click", () => {
  const blob = new Blob([protocol.file()], { type: "text/csv" });
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = "protocol.csv";
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

$("openProtocol").addEventListener("change", async (e) => {
  const file = e.target.files[0];
  e.target.value = "";
  if (!file) return;
  // The bytes as they are: the reader checks the UTF-8 itself.
  const problem = protocol.read(new Uint8Array(await file.arrayBuffer()));
  if (problem) {
    showErrorBox(`${file.name}: ${problem}`, "");
    return;
  }
  saveProtocol();
  showProtocol();
});

$("deleteRows").addEventListener("click", () => {
  const rows = [...document.querySelectorAll("#measurements .pick:checked")].map((pick) => Number(pick.dataset.row));
  for (const row of rows.sort((a, b) => b - a)) protocol.remove(row);
  saveProtocol();
  showProtocol();
});
$("newProtocol").addEventListener("click", () => {
  protocol.clear();
  saveProtocol();
  showProtocol();
});
$("print").addEventListener("click", () => window.print());

// --- Language and separator, chosen on the page and kept.

$("language").addEventListener("change", (e) => {
  language = e.target.value;
  store(kStore.language, language);
  applyLanguage();
});
$("separator").addEventListener("change", (e) => {
  separator = e.target.value;
  store(kStore.separator, separator);
  bench.setSeparator(separator);
});

// --- Start: the window's initial state, no recalculation yet.

kFieldIds.forEach((id, i) => ($(id).value = bench.field(i)));
const classVariant = await classroom.start();  // on a class server: its variant and protocol
const savedVariant = classVariant || stored(kStore.variant);
if (savedVariant && openVariant(savedVariant, stored(kStore.variantName) || "", true)) {
  store(kStore.variant, "");
}
const saved = classVariant ? await classroom.protocol() : stored(kStore.protocol);
if (saved) {
  const problem = protocol.read(saved);
  if (problem) $("protocolStatus").textContent = problem;
}
applyLanguage();
drawPhasors($("phasorSvg"), null);
$("loading").textContent = "";
$("kzcheck").focus();
window.benchReadyAt = performance.now();
