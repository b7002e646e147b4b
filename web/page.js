// The bench page: its controls, bound to the model in WebAssembly
// (bench-model.mjs). Nothing here computes a reading or words a model's
// text: the model gives every label, error box text, hint and table.
import { browserLanguage, browserSeparator, setTranslations, tr, translatePage } from "./texts.js";
import { diagramPngBlob, diagramSvgBlob, drawPhasors, phasorTable } from "./diagram.js";
import { drawLoadChart } from "./load-chart.js";
import { ProtocolStore } from "./protocol-store.js";
import { classroom } from "./class.js";

const kStore = {
  language: "twoport-language", separator: "twoport-separator", variant: "twoport-variant",
  variantName: "twoport-variant-name",
};
const kPageStep = 2;
const kClientWidth = 926;  // the window's client area, px
const kReadingIds = ["Label7", "Label11", "Label12", "Label13", "Label14"];
const kReadingNames = ["U1, В", "I1, А", "U2, В", "I2, А", "P, Вт"];
const kFieldIds = ["r1in", "l1in", "rin", "c1in"];
const kSwitchIds = ["kzcheck", "hhcheck", "c0check", "obratnoecheck"];  // in the model's Switch order
const kSliderIds = ["U1track", "rntrack"];
const kSliderUnits = ["В", "Ом"];  // what a position of each slider is: volts, ohms
const kHeaderIds = ["headerStudent", "headerGroup", "headerVariant", "headerDate"];
const kFourTests = ["1хх", "1кз", "2хх", "2кз"];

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
    // The page's settings only: the bench runs without them.
  }
}

let language = stored(kStore.language) || browserLanguage();
let separator = stored(kStore.separator) || browserSeparator();
if (separator !== "," && separator !== ".") separator = ".";

// The model, or the page says in words why there is none.
let model, entries;
try {
  const { default: loadBenchModel } = await import("./bench-model.mjs");
  model = await loadBenchModel();
  entries = await (await fetch("translations-en.json")).json();
} catch (fault) {
  setTranslations([], language === "en");
  translatePage();
  const reason = fault && fault.message ? fault.message : String(fault);
  $("loading").textContent = tr("Page", "Модель стенда не запустилась: %1. Показаний не будет; обновите страницу или откройте её в браузере с WebAssembly.", reason);
  $("loading").classList.add("failed");
  window.benchFailedAt = performance.now();
  throw fault;
}

const bench = new model.WebBench(separator);
const protocol = new model.WebProtocol();
// The sliders' range, as the model defines it.
const kMaxPosition = model.maxSliderPosition;
const protocolStore = new ProtocolStore({ onLost: protocolTakenAway, onChanged: protocolChangedElsewhere });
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
  kSliderIds.forEach((id) => showSliderValue($(id)));
  showNotice();
  showProtocol();
  redrawDiagram();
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
  }
  redrawDiagram();
}

// Once a frame however many steps a drag makes: the readings are what must
// follow the slider at once.
let diagramPending = false;
function redrawDiagram() {
  if (diagramPending) return;
  diagramPending = true;
  requestAnimationFrame(() => {
    diagramPending = false;
    $("diagramStatus").textContent = drawPhasors($("phasorSvg"), model, (...plot) => bench.diagram(...plot),
      $("diagramForm").value === "topographic", separator);
    $("phasorTableBox").replaceChildren(phasorTable($("phasorSvg")));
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
// The error box; `offerSave` adds its button that saves the protocol as a file.
function showErrorBox(text, hint, offerSave = false) {
  const box = $("errorBox");
  $("errorBoxText").textContent = text;
  $("errorBoxHint").textContent = hint;
  $("errorBoxHint").hidden = hint === "";
  $("errorBoxSave").hidden = !offerSave;
  if (box.open) return;
  focusBeforeBox = document.activeElement;
  box.showModal();
  $(offerSave ? "errorBoxSave" : "errorBoxOk").focus();
}
$("errorBox").addEventListener("close", () => {
  if (focusBeforeBox && focusBeforeBox.focus) focusBeforeBox.focus();
});

for (const id of kSwitchIds) $(id).addEventListener("change", (e) => press(e.target.dataset.event));
$("Button1").addEventListener("click", () => press("on"));
$("Button2").addEventListener("click", () => press("off"));

// Sliders: the arrow keys by 1, Page Up and Page Down and a click in the
// channel by 2, Home and End to the ends; every key press and every drag
// step reports the position, also when it did not change. Positions are in
// the slider's own pixels, whatever the bench is scaled to.
const kSliderHeight = 217;
const thumbTop = (position) => 8 + (position / kMaxPosition) * (kSliderHeight - 16);
function showSliderValue(slider) {
  const i = Number(slider.dataset.slider);
  slider.setAttribute("aria-valuenow", String(positions[i]));
  slider.setAttribute("aria-valuetext", `${positions[i]} ${tr("twoport::Unit", kSliderUnits[i])}`);
  slider.querySelector(".thumb").style.top = `${thumbTop(positions[i])}px`;
}
function setPosition(slider, position) {
  const i = Number(slider.dataset.slider);
  positions[i] = Math.max(0, Math.min(kMaxPosition, position));
  showSliderValue(slider);
  press(slider.dataset.event);
}
function positionAt(slider, clientY) {
  const box = slider.getBoundingClientRect();
  const y = (clientY - box.top) * (kSliderHeight / box.height);
  return Math.round(((y - 8) / (kSliderHeight - 16)) * kMaxPosition);
}
for (const id of kSliderIds) {
  const slider = $(id);
  const ticks = slider.querySelector(".ticks");
  for (let mark = 0; mark <= kMaxPosition; mark += 10) {
    const tick = document.createElement("span");
    tick.style.top = `${thumbTop(mark)}px`;
    ticks.append(tick);
  }
  const i = Number(slider.dataset.slider);
  showSliderValue(slider);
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

// The bench as one picture as wide as the screen allows, never wider than
// the window's own size; its layout stays the window's.
function scaleBench() {
  const frame = $("benchFrame");
  const scale = Math.min(1, frame.clientWidth / kClientWidth);
  $("client").style.transform = scale < 1 ? `scale(${scale})` : "";
  frame.style.height = `${Math.ceil(577 * scale)}px`;
}
new ResizeObserver(scaleBench).observe($("benchFrame"));
scaleBench();

$("diagramForm").addEventListener("change", redrawDiagram);
$("saveDiagramSvg").addEventListener("click", () =>
  download(diagramSvgBlob($("phasorSvg")), tr("phasor_diagram::Window", "векторная-диаграмма.svg")));
$("saveDiagramPng").addEventListener("click", async () =>
  download(await diagramPngBlob($("phasorSvg")), tr("phasor_diagram::Window", "векторная-диаграмма.png")));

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
// error box's text naming the file and its line, and nothing changes. Rows
// recorded with other element values are asked about first, as the
// desktop asks: a new protocol, the rows kept, or nothing done.
async function openVariant(bytes, name, fromStart = false) {
  const variant = bench.readVariant(bytes, name, separator);
  if (variant.error) return variant.error;
  if (!fromStart) {
    const other = protocol.rowsRecordedOtherwise(bench);
    let fresh = false;
    if (other.length > 0 && protocolStore.owner) {
      const answer = await ask(
        tr("VariantCommands", "В протоколе есть строки, записанные при других параметрах элементов: %1.", other.join(", ")),
        tr("VariantCommands", "Начать для варианта новый протокол или оставить эти строки?"),
        [["new", tr("VariantCommands", "Новый протокол")], ["keep", tr("VariantCommands", "Оставить строки")],
          ["cancel", tr("VariantCommands", "Отмена")]]);
      if (answer === "cancel") return "";
      fresh = answer === "new";
    }
    bench.applyVariant();
    protocol.useResults(bench);
    if (protocolStore.owner) {
      if (fresh) protocol.clear();
      protocol.useVariant(variant.student, variant.group, variant.variant, isoToday());
      protocolChanged(fresh ? tr("VariantCommands", "Новый протокол") : "");
    }
  } else {
    bench.applyVariant();
    protocol.useResults(bench);
  }
  if (!variant.hidden) kFieldIds.forEach((id, i) => ($(id).value = variant.fields[i]));
  if (fromStart) return "";  // the page is shown once all is read
  showFieldsHidden();
  showProtocol();
  return "";
}

$("openVariant").addEventListener("change", async (e) => {
  const file = e.target.files[0];
  e.target.value = "";
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  const problem = await openVariant(bytes, file.name);
  if (problem) {
    showErrorBox(problem, "");
    return;
  }
  // Read, so valid UTF-8: kept as text for the next visit.
  store(kStore.variant, new TextDecoder().decode(bytes));
  store(kStore.variantName, file.name);
});

// A question in a modal box: the key of the button pressed, "cancel" for Escape.
function ask(text, details, buttons) {
  const box = $("question");
  $("questionText").textContent = text;
  $("questionDetails").textContent = details;
  const holder = $("questionButtons");
  holder.replaceChildren(...buttons.map(([key, label]) =>
    Object.assign(document.createElement("button"), { type: "submit", value: key, textContent: label })));
  const before = document.activeElement;
  box.returnValue = "cancel";
  box.showModal();
  holder.firstChild.focus();
  return new Promise((resolve) => {
    box.addEventListener("close", () => {
      if (before && before.focus) before.focus();
      resolve(box.returnValue || "cancel");
    }, { once: true });
  });
}

// --- The protocol: one tab owns it, every change is one undo step, and
// a store the browser refuses is said at once.

let storeFailure = null;  // the reason of the last refused store, while it lasts
// The protocol's file as last made, and its part before what follows the
// rows: a row recorded only adds its line there.
let fileText = "", rowsText = "";

function saveProtocol(appended = false) {
  const tail = protocol.fileTail();
  if (appended && fileText) {
    rowsText += protocol.rowLine(protocol.size() - 1);
    fileText = rowsText + tail;
  } else {
    fileText = protocol.file();
    rowsText = fileText.slice(0, fileText.length - tail.length);
  }
  // On a class server the rows' numbers there go beside the file, for a tab that takes it over.
  const fault = protocolStore.save(fileText, classroom.active ? protocol.numbers() : null);
  if (!fault) {
    if (storeFailure) {
      storeFailure = null;
      showNotice();
    }
    return;
  }
  const reason = fault.name === "QuotaExceededError" ? tr("Page", "хранилище браузера переполнено")
    : fault.name === "SecurityError" ? tr("Page", "браузер не даёт странице хранилища") : fault.message;
  storeFailure = `${reason} (${fault.name})`;
  showNotice();
  showErrorBox(tr("Page", "Протокол не сохранён в браузере: %1. Строки остались на странице; сохраните протокол в файл, чтобы их не потерять.", storeFailure), "", true);
}

// The line over the page: another tab's protocol, or a refused store.
function showNotice() {
  const owner = protocolStore.owner;
  let text = "";
  if (!owner) {
    text = protocolLost
      ? tr("Page", "Протокол взят в другую вкладку: эта вкладка его больше не записывает. Чтобы вернуть его сюда, нажмите кнопку ниже.")
      : tr("Page", "Протокол открыт в другой вкладке: здесь он только показан, строки записываются там. Чтобы работать с ним здесь, нажмите кнопку ниже; та вкладка тогда перестанет его записывать.");
  } else if (storeFailure) {
    text = tr("Page", "Протокол не сохранён в браузере: %1. Строки остались на странице; сохраните протокол в файл, чтобы их не потерять.", storeFailure);
  }
  $("notice").hidden = text === "";
  $("noticeText").textContent = text;
  $("takeOver").hidden = owner;
  $("saveAsFile").hidden = !storeFailure;
  document.body.classList.toggle("protocol-elsewhere", !owner);
}

let protocolLost = false;
function protocolTakenAway() {
  protocolLost = true;
  showNotice();
  showProtocol();
}
// The protocol as stored, without its history: "" when read, else why not.
// A class server's file has the rows alone: the calculation stays the page's.
// `numbers`: the server's number of each row as another tab stored them;
// none for the server's own file, whose rows are its rows 1, 2, …
function restoreProtocol(text, numbers = null) {
  fileText = rowsText = "";
  refusedTexts.clear();
  if (!classroom.active) return protocol.restore(text);
  return numbers ? protocol.restoreNumbered(text, numbers) : protocol.restoreRows(text);
}
function protocolChangedElsewhere(text) {
  restoreProtocol(text, protocolStore.loadNumbers());
  showProtocol();
}
$("takeOver").addEventListener("click", async () => {
  await protocolStore.claim(true);
  // The other tab wrote its last change before it let go.
  const saved = protocolStore.load();
  if (saved) restoreProtocol(saved, protocolStore.loadNumbers());
  protocolLost = false;
  showNotice();
  showProtocol();
});

// A command that changes the protocol runs in the tab that owns it; in
// another one the box says where it works.
function owning(command) {
  if (protocolStore.owner) return true;
  showErrorBox(tr("Page", "Протокол открыт в другой вкладке: «%1» работает там.", command), "");
  return false;
}

// After every change: stored, shown, and the undo buttons named. `done`
// names a step that dropped rows, for the status line; `serverRows` the
// class server's rows the protocol had before it.
function protocolChanged(done = "", appended = false, serverRows = 0) {
  saveProtocol(appended);
  showProtocol(appended);
  if (done) $("protocolStatus").textContent = withServersRows(tr("Page", "%1: сделано. Ctrl+Z отменит", done), serverRows);
}

// `said`, and when rows of the class server's have left the page since it
// had `before` of them, that the server keeps them all.
function withServersRows(said, before) {
  return protocol.serverRows() < before ? `${said} ${classroom.keepsRowsText()}` : said;
}

function showUndo() {
  const undo = protocol.undoName(), redo = protocol.redoName();
  const owner = protocolStore.owner;
  $("undo").disabled = !owner || !undo;
  $("redo").disabled = !owner || !redo;
  $("undo").title = undo ? tr("ProtocolWindow", "Отменить: %1", undo) : "";
  $("redo").title = redo ? tr("ProtocolWindow", "Повторить: %1", redo) : "";
}
function undoOrRedo(redo) {
  if (!protocolStore.owner) return;
  const name = redo ? protocol.redoName() : protocol.undoName();
  const serverRows = protocol.serverRows();
  if (!(redo ? protocol.redo() : protocol.undo())) return;
  saveProtocol();
  showProtocol();
  $("protocolStatus").textContent = withServersRows(
    redo ? tr("Page", "Повторено: %1", name) : tr("Page", "Отменено: %1", name), serverRows);
  // A note undone or redone on one of the server's rows is the server's too.
  const row = protocol.noteMoved();
  if (classroom.active && row >= 0 && protocol.number(row) !== 0) classroom.setNote(protocol.number(row), protocol.note(row));
}
$("undo").addEventListener("click", () => undoOrRedo(false));
$("redo").addEventListener("click", () => undoOrRedo(true));
document.addEventListener("keydown", (e) => {
  if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
  const key = e.key.toLowerCase();
  const z = key === "z" || key === "я", y = key === "y" || key === "н";
  if (!z && !y) return;
  // A text being typed undoes its own typing.
  const target = e.target;
  if (target instanceof HTMLInputElement && target.type === "text" && !target.readOnly) return;
  if (document.querySelector("dialog[open]")) return;
  e.preventDefault();
  undoOrRedo(y || e.shiftKey);
});

function showHeader() {
  const header = protocol.header();
  for (const id of kHeaderIds) $(id).value = header[$(id).dataset.key];
  // The report's title block: a value not given leaves a line to write on.
  for (const place of document.querySelectorAll("[data-report]")) {
    const value = header[place.dataset.report];
    place.textContent = value || (place.dataset.report === "date" ? isoToday() : "____________________");
    if (place.dataset.report === "program") place.parentElement.hidden = !value;
  }
  for (const [test, select] of signSelects.entries()) select.value = protocol.sign(test);
}
for (const id of kHeaderIds) {
  $(id).addEventListener("change", (e) => {
    if (!owning(tr("ProtocolHeaderForm", "Заголовок протокола"))) {
      showHeader();
      return;
    }
    protocol.setHeader(e.target.dataset.key, e.target.value.trim());
    protocolChanged();
  });
}

// The sign of φ by hand, a test at a time, as the desktop's table menu sets it.
const signSelects = kFourTests.map((test, i) => {
  const label = document.createElement("label");
  const name = document.createElement("span");
  name.dataset.tr = `twoport::TestKind|${test}`;
  name.textContent = test;
  const select = document.createElement("select");
  select.id = `sign${i}`;
  for (const [value, text] of [["", "Снять знак, заданный вручную"], ["inductive", "Считать индуктивным"],
    ["capacitive", "Считать ёмкостным"]]) {
    const option = document.createElement("option");
    option.value = value;
    option.dataset.tr = `ProtocolWindow|${text}`;
    option.textContent = text;
    select.append(option);
  }
  select.addEventListener("change", () => {
    if (!owning(tr("Page", "Знак φ, заданный вручную"))) {
      showHeader();
      return;
    }
    protocol.setSign(i, select.value);
    protocolChanged();
  });
  label.append(name, ": ", select);
  $("signs").append(label);
  return select;
});

function cell(row, text, tag = "td") {
  const element = document.createElement(tag);
  element.textContent = text;
  row.append(element);
  return element;
}

let measurementTitles = [];  // table 1's columns as the model names them

// The rows picked for «Удалить строки», by index; kept while rows scroll
// out of the table and back.
const pickedRows = new Set();

// Row i of table 1: its pick, the model's texts, the note to edit.
function measurementRow(i, mark) {
  const texts = protocol.measurementRow(i, bench.hidden(), separator);
  const line = document.createElement("tr");
  line.setAttribute("aria-rowindex", String(i + 2));
  if (mark) line.className = "marked";
  const pick = document.createElement("input");
  pick.type = "checkbox";
  pick.className = "pick";
  pick.dataset.row = String(i);
  pick.checked = pickedRows.has(i);
  pick.setAttribute("aria-label", `№ ${i + 1}`);
  line.insertCell().append(pick);
  for (let c = 0; c < texts.length - 1; ++c) cell(line, texts[c]);
  if (mark) line.cells[2].title = mark;
  const note = document.createElement("input");
  note.type = "text";
  note.value = texts[texts.length - 1];
  note.dataset.row = String(i);
  note.setAttribute("aria-label", `${measurementTitles[measurementTitles.length - 1]} № ${i + 1}`);
  line.insertCell().append(note);
  return line;
}

// A long table's body. Up to kWholeRows rows it holds them all; beyond,
// only those in sight in its box and a margin, between two spacers as high
// as the rows left out, so that 10,000 rows lay out as a hundred. The
// browser's print gets every row.
const kWholeRows = 100;
const kMarginRows = 10;
let printing = false;
function showWindow(table, count, makeRow, atEnd = false) {
  const body = table.tBodies[0];
  table.setAttribute("aria-rowcount", String(count + 1));
  // Rows made once and kept while they stay the same; forget() drops a changed one.
  const cache = table.rowCache || (table.rowCache = new Map());
  const row = (i) => {
    let line = cache.get(i);
    if (!line) {
      line = makeRow(i);
      line.dataset.index = String(i);
      cache.set(i, line);
    }
    return line;
  };
  let first = 0, last = count;
  const whole = count <= kWholeRows || printing;
  if (!whole) {
    if (!table.rowHeight) {
      body.replaceChildren(row(0));
      table.rowHeight = body.rows[0].getBoundingClientRect().height || 22;
      table.headHeight = table.tHead.offsetTop + table.tHead.offsetHeight;
      table.boxHeight = table.parentElement.clientHeight;
    }
    const shown = Math.ceil(table.boxHeight / table.rowHeight) + 2 * kMarginRows;
    // At the end, the rows a scroll to the bottom shows, without asking the
    // browser where the box stands (that would lay the page out at once).
    first = atEnd ? Math.max(0, count - shown)
      : Math.max(0, Math.min(count - 1, Math.floor(((table.scrolledTo || 0) - table.headHeight) / table.rowHeight)) - kMarginRows);
    last = Math.min(count, first + shown);
  }
  // The rows in the body now, as few of them moved as can be: those out of
  // the window leave, changed ones are replaced, the new ones join at the ends.
  const spacers = [...body.querySelectorAll(":scope > tr.spacer")];
  if (whole) spacers.forEach((spacer) => spacer.remove());
  for (const line of [...body.rows]) {
    if (line.classList.contains("spacer")) continue;
    const i = Number(line.dataset.index);
    if (!(i >= first && i < last)) line.remove();
    else if (cache.get(i) !== line) line.replaceWith(row(i));
  }
  const present = [...body.rows].filter((line) => !line.classList.contains("spacer"));
  const from = present.length ? Number(present[0].dataset.index) : last;
  const to = present.length ? Number(present[present.length - 1].dataset.index) + 1 : last;
  const before = [], after = [];
  for (let i = first; i < Math.min(from, last); ++i) before.push(row(i));
  for (let i = Math.max(to, first); i < last; ++i) after.push(row(i));
  if (present.length) {
    present[0].before(...before);
    present[present.length - 1].after(...after);
  } else {
    body.append(...before, ...after);
  }
  if (!whole) {
    const spacer = (old) => {
      if (old) return old;
      const line = document.createElement("tr");
      line.className = "spacer";
      line.setAttribute("aria-hidden", "true");
      line.insertCell().colSpan = table.tHead.rows[0].cells.length;
      return line;
    };
    const top = spacer(spacers[0]), bottom = spacer(spacers[1]);
    top.cells[0].style.height = `${first * table.rowHeight}px`;
    bottom.cells[0].style.height = `${(count - last) * table.rowHeight}px`;
    if (body.firstElementChild !== top) body.prepend(top);
    if (body.lastElementChild !== bottom) body.append(bottom);
  }
  for (const i of cache.keys()) if (i < first - kMarginRows || i >= last + kMarginRows) cache.delete(i);
}
const forget = (table, i) => table.rowCache && table.rowCache.delete(i);
// Each long table follows its box's scrolling; `show` gives its rows again.
function followScrolling(table, show) {
  table.showRows = show;
  table.parentElement.addEventListener("scroll", () => {
    if (!table.rowHeight) return;
    // Kept as the box scrolls: asking it while rows change would lay the page out.
    table.scrolledTo = table.parentElement.scrollTop;
    table.boxHeight = table.parentElement.clientHeight;
    requestAnimationFrame(() => show());
  });
}
let rowMarks = [];
const showMeasurementRows = (table, atEnd = false) =>
  showWindow(table, protocol.size(), (i) => measurementRow(i, rowMarks[i]), atEnd);
const tableRows = [];  // the derived tables' rows: the cells of each
const showDerivedRows = (table, k) => showWindow(table, tableRows[k].length, (i) => derivedRow(tableRows[k][i]));

window.addEventListener("beforeprint", () => {
  printing = true;
  for (const table of document.querySelectorAll("#tables table")) table.showRows();
});
window.addEventListener("afterprint", () => {
  printing = false;
  for (const table of document.querySelectorAll("#tables table")) table.showRows();
});

function measurementTable() {
  const table = document.createElement("table");
  table.className = "protocol-table";
  table.id = "measurements";
  const caption = document.createElement("caption");
  caption.textContent = tr("ProtocolWindow", "Таблица 1. Измерения");
  table.append(caption);
  const head = table.createTHead().insertRow();
  cell(head, "", "th").append(Object.assign(document.createElement("span"), {
    className: "visually-hidden", textContent: tr("ProtocolWindow", "Удалить строки") }));
  measurementTitles = protocol.measurementHeader(bench.hidden());
  for (const title of measurementTitles) cell(head, title, "th").scope = "col";
  table.createTBody();
  table.addEventListener("change", (e) => {
    const note = e.target;
    if (note instanceof HTMLInputElement && note.classList.contains("pick")) {
      if (note.checked) pickedRows.add(Number(note.dataset.row));
      else pickedRows.delete(Number(note.dataset.row));
      return;
    }
    if (!(note instanceof HTMLInputElement) || note.type !== "text") return;
    const i = Number(note.dataset.row);
    if (!owning(tr("ProtocolBook", "примечание"))) {
      note.value = protocol.note(i);
      return;
    }
    if (classroom.active) {
      noteInClass(i, note);
      return;
    }
    protocol.setNote(i, note.value);
    noteChanged();
  });
  return table;
}

// On a class server a note of one of its rows goes to that row's number
// there, and is the protocol's once the server keeps it: until then the
// editor holds the text typed and says it is not saved. A row of the
// student's own keeps its note here, as on the desktop.
async function noteInClass(i, editor) {
  const text = editor.value;
  const number = protocol.number(i);
  if (number === 0) {
    protocol.setNote(i, text);
    noteChanged();
    return;
  }
  const saved = await classroom.setNote(number, text);
  editor.classList.toggle("unsaved", !saved);
  if (!saved) {
    editor.setAttribute("aria-invalid", "true");
    return;
  }
  editor.removeAttribute("aria-invalid");
  // Where the row is now: rows may have come or gone while the server answered.
  const row = protocol.rowOfNumber(number);
  if (row < 0) return;
  protocol.setNote(row, text);
  noteChanged();
}

// A note is only in its own editor: the tables stay as they are, so the
// focus, the scrolling and a text being typed in the next editor stay too.
function noteChanged() {
  saveProtocol();
  showUndo();
}

// --- The student's own calculation: under a variant of results check or
// hidden each derived cell is an editor; the model reads the text, marks it
// and words every refusal.

// A text the model refused, by the cell's name: it stays in its editor,
// with the reason beside it, until a text is taken there.
const refusedTexts = new Map();
let rowsToShow = [];  // [table, row]: made again at the next showCalculation
let describedCount = 0;

function studentCell(td, c) {
  const s = c.student;
  const refused = refusedTexts.get(s.name);
  const input = Object.assign(document.createElement("input"), {
    type: "text", className: "calculation", value: refused ? refused.text : c.text, autocomplete: "off",
    spellcheck: false });
  input.dataset.cell = s.name;
  input.setAttribute("aria-label", s.name);
  td.append(input);
  const described = [];
  const note = (className, text) => {
    const span = Object.assign(document.createElement("span"), { className, textContent: text,
      id: `calculation-note-${++describedCount}` });
    td.append(span);
    described.push(span.id);
  };
  if (refused) {
    input.setAttribute("aria-invalid", "true");
    note("refusal", refused.why);
  } else if (s.mark) {
    td.classList.add(`mark-${s.mark}`);
    note("mark", s.why ? `${s.markText}: ${s.why}` : s.markText);
  }
  if (c.reason) {
    td.classList.add("unknown");
    td.title = c.reason;
    note("visually-hidden", c.reason);
  }
  if (described.length) input.setAttribute("aria-describedby", described.join(" "));
  // The report prints the text with the mark the policy shows, as the desktop's.
  const printed = Object.assign(document.createElement("span"), { className: "print-text", textContent: s.printed });
  printed.setAttribute("aria-hidden", "true");
  td.append(printed);
}

// The text of an editor to the model, as one undoable step; a refused text
// stays in place with the model's reason. The tables follow once the focus
// has moved on, and the focus stays where it went.
function commitCell(input) {
  const name = input.dataset.cell;
  const before = refusedTexts.get(name);
  if (!owning(tr("ProtocolBook", "расчёт: %1", name))) {
    refusedTexts.delete(name);
    setTimeout(showCalculation, 0);
    return;
  }
  const refusal = protocol.setCellText(name, input.value, separator);
  if (refusal) {
    if (before && before.text === input.value) return;
    refusedTexts.set(name, { text: input.value, why: refusal });
    $("protocolStatus").textContent = refusal;
  } else {
    refusedTexts.delete(name);
    saveProtocol();
  }
  // The row shows the refusal, or no more, though the protocol may not have changed.
  const table = input.closest("table"), line = input.closest("tr");
  if (table && line && (refusal || before)) rowsToShow.push([table, Number(line.dataset.index)]);
  setTimeout(showCalculation, 0);
}

// «Проверить» (Ctrl+Enter): the text being typed taken first, then every
// filled cell marked; a class server is told.
function checkCalculation() {
  const focused = document.activeElement;
  if (focused instanceof HTMLInputElement && focused.classList.contains("calculation")) commitCell(focused);
  if (protocol.results() !== "check" || !owning(tr("ProtocolWindow", "Проверить"))) return;
  const said = protocol.checkCalculation();
  saveProtocol();
  showCalculation();
  $("protocolStatus").textContent = said;
  const { texts, checks, checked } = protocol.calculation();
  window.dispatchEvent(new CustomEvent("calculationchecked", { detail: { texts, checks, checked } }));
}

// The derived tables after a change of the calculation: the rows that
// changed alone, the focus kept in the cell it is in.
function showCalculation() {
  const focused = document.activeElement;
  const name = focused instanceof HTMLInputElement && focused.classList.contains("calculation")
    ? focused.dataset.cell : null;
  const caret = name ? [focused.selectionStart, focused.selectionEnd] : null;
  patchDerivedTables(protocol.derivedChanges(bench.hidden(), false, separator));
  for (const [table, i] of rowsToShow) {
    forget(table, i);
    if (table.isConnected) table.showRows();
  }
  rowsToShow = [];
  showUndo();
  showCalculationState();
  if (name && !focused.isConnected) {
    const again = $("tables").querySelector(`input.calculation[data-cell="${CSS.escape(name)}"]`);
    if (again) {
      again.value = focused.value;  // what is being typed there, not yet taken
      again.focus();
      again.setSelectionRange(...caret);
    }
  }
}

// «Проверить» shown under a student's own calculation, working under check;
// the report's line of checks.
function showCalculationState() {
  const results = protocol.results();
  $("checkCalculation").hidden = results === "shown";
  $("checkCalculation").disabled = results !== "check" || !protocolStore.owner;
  $("calculationHidden").hidden = results !== "hidden";
  $("calculationNote").textContent = protocol.calculationNote();
  $("calculationNote").hidden = $("calculationNote").textContent === "";
}

$("checkCalculation").addEventListener("click", checkCalculation);
$("tables").addEventListener("change", (e) => {
  if (e.target instanceof HTMLInputElement && e.target.classList.contains("calculation")) commitCell(e.target);
});
document.addEventListener("keydown", (e) => {
  if (e.key !== "Enter" || e.altKey || e.shiftKey || document.querySelector("dialog[open]")) return;
  const inCell = e.target instanceof HTMLInputElement && e.target.classList.contains("calculation");
  if (e.ctrlKey || e.metaKey) {
    if (protocol.results() === "shown") return;
    e.preventDefault();
    checkCalculation();
  } else if (inCell) {
    e.preventDefault();
    commitCell(e.target);
  }
});

function derivedRow(cells) {
  const row = document.createElement("tr");
  for (const c of cells) {
    if (c.student) {
      studentCell(cell(row, ""), c);
      continue;
    }
    const td = cell(row, c.text);
    if (c.reason) {
      td.className = "unknown";
      td.title = c.reason;
      td.append(Object.assign(document.createElement("span"), { className: "visually-hidden", textContent: `: ${c.reason}` }));
    }
  }
  return row;
}

// Table k of the derivation, its rows from tableRows[k], in its box.
function derivedTable(table, k) {
  const element = document.createElement("table");
  element.className = "protocol-table";
  const caption = document.createElement("caption");
  caption.textContent = table.title;
  element.append(caption);
  const head = element.createTHead().insertRow();
  for (const title of table.header) cell(head, title, "th").scope = "col";
  element.createTBody();
  const box = boxed(element);
  followScrolling(element, () => showDerivedRows(element, k));
  return box;
}

// A table in a box of its own that scrolls, named for the keyboard.
function boxed(table) {
  const box = document.createElement("div");
  box.className = "table-box";
  box.tabIndex = 0;
  box.setAttribute("role", "region");
  box.setAttribute("aria-label", table.caption.textContent);
  box.append(table);
  return box;
}

// The derived tables take what changed; `rows` false when tableRows has it already.
function patchDerivedTables(changes, rows = true) {
  if (rows) {
    changes.tables.forEach((t, k) => {
      if (t.whole || !tableRows[k]) tableRows[k] = [];
      tableRows[k].length = t.count;
      for (const [i, cells] of t.rows) tableRows[k][i] = cells;
    });
  }
  const boxes = [...$("tables").children].slice(1);
  changes.tables.forEach((t, k) => {
    const element = boxes[k].querySelector("table");
    if (t.whole) {
      const box = derivedTable(t, k);
      boxes[k].replaceWith(box);
      box.querySelector("table").showRows();
    } else if (t.rows.length > 0 || t.count !== element.tBodies[0].rows.length) {
      for (const [i] of t.rows) forget(element, i);
      showDerivedRows(element, k);
    }
  });
}

// The tables as the protocol stands. With `appended` (a row recorded) the
// measurement table takes the new row and the tables what changed; else
// all is made again.
function showProtocol(appended = false) {
  const table = $("measurements");
  const patch = appended && table && rowMarks.length === protocol.size() - 1;
  const changes = protocol.derivedChanges(bench.hidden(), !patch, separator);
  rowMarks.length = changes.markCount;
  if (!patch) rowMarks.fill("");
  for (const [i, mark] of changes.marks) rowMarks[i] = mark;
  changes.tables.forEach((t, k) => {
    if (t.whole || !tableRows[k]) tableRows[k] = [];
    tableRows[k].length = t.count;
    for (const [i, cells] of t.rows) tableRows[k][i] = cells;
  });
  if (!patch) {
    showHeader();
    pickedRows.clear();
    const measurements = measurementTable();
    const box = boxed(measurements);
    $("tables").replaceChildren(box, ...changes.tables.map((t, k) => derivedTable(t, k)));
    followScrolling(measurements, () => showMeasurementRows(measurements));
    for (const element of $("tables").querySelectorAll("table")) element.showRows();
  } else {
    for (const [i] of changes.marks) forget(table, i);
    // The new row in sight, as the desktop's table scrolls to it.
    showMeasurementRows(table, true);
    if (protocol.size() > kWholeRows) requestAnimationFrame(() => (table.parentElement.scrollTop = 1e9));
    patchDerivedTables(changes, false);
  }
  showUndo();
  showCalculationState();
  redrawLoadChart();
  window.dispatchEvent(new CustomEvent("protocolshown", { detail: { protocol } }));
}

// The load characteristic after the recording's frame, once however many
// changes came: it reads every row under load again.
let chartPending = false;
function redrawLoadChart() {
  if (chartPending) return;
  chartPending = true;
  setTimeout(() => {
    chartPending = false;
    $("loadStatus").textContent = drawLoadChart($("loadSvg"), model, protocol, bench.hidden(), separator);
    showReportDiagrams();
  }, 0);
}

// The report's diagrams, printed alone: each test's row and the newest rows
// under load, as the desktop's report shows them.
function showReportDiagrams() {
  const figures = protocol.reportDiagrams().map(([row, caption]) => {
    const figure = document.createElement("figure");
    const title = document.createElement("figcaption");
    title.textContent = caption;
    const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
    svg.setAttribute("role", "img");
    svg.setAttribute("aria-label", caption);
    drawPhasors(svg, model, (...plot) => protocol.rowDiagram(row, ...plot), false, separator);
    figure.append(title, svg);
    return figure;
  });
  $("reportDiagrams").replaceChildren(...figures);
}

// On a class server the server records the row from the controls; the
// page adds it as the server holds it, under its number there, and the
// rows deleted here stay deleted.
async function recordInClass() {
  const result = await classroom.record(controlsOf(null));
  if (result.refusal) {
    showErrorBox(result.message || classroom.refusalText(result.refusal, lastError), "");
  } else if (!result.offline) {
    const problem = result.file === null
      ? tr("ClassSession", "Строка %1 записана на сервере, но не получена с него: %2", result.number,
        tr("ClassServer", "Сервер класса недоступен: проверьте сеть и повторите"))
      : protocol.takeRecorded(result.file, result.number);
    if (problem) {
      showErrorBox(problem, "");
      return;
    }
    protocolChanged("", true);
    $("protocolStatus").textContent = `${tr("ProtocolCommands", "Записать показания")}: № ${protocol.size()}`;
  }
}

function record() {
  if (classroom.active) {
    recordInClass();
    return;
  }
  if (!owning(tr("ProtocolCommands", "Записать показания"))) return;
  syncControls();
  const refusal = protocol.record(bench);
  if (refusal) {
    showErrorBox(refusal, "");
    return;
  }
  protocolChanged("", true);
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

// A file the browser downloads.
function download(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
function saveProtocolFile() {
  download(new Blob([protocol.file()], { type: "text/csv" }), "protocol.csv");
}
$("saveProtocol").addEventListener("click", saveProtocolFile);
$("saveAsFile").addEventListener("click", saveProtocolFile);
$("errorBoxSave").addEventListener("click", () => {
  saveProtocolFile();
  $("errorBox").close();
});

// The page's own buttons open the file choosers: their names are in the
// page's language, not the browser's.
for (const button of document.querySelectorAll("[data-opens]")) {
  button.addEventListener("click", () => $(button.dataset.opens).click());
}

$("openProtocol").addEventListener("change", async (e) => {
  const file = e.target.files[0];
  e.target.value = "";
  if (!file || !owning(tr("ProtocolWindow", "Открыть протокол…"))) return;
  // The bytes as they are: the reader checks the UTF-8 itself.
  const serverRows = protocol.serverRows();
  const problem = protocol.read(new Uint8Array(await file.arrayBuffer()));
  if (problem) {
    showErrorBox(`${file.name}: ${problem}`, "");
    return;
  }
  protocolChanged(tr("ProtocolWindow", "Открыть протокол"), false, serverRows);
  const damaged = protocol.calculationProblem();
  if (damaged) $("protocolStatus").textContent = `${file.name}: ${damaged}`;
});

$("deleteRows").addEventListener("click", () => {
  if (!owning(tr("ProtocolWindow", "Удалить строки"))) return;
  const rows = [...pickedRows];
  if (rows.length === 0) return;
  const serverRows = protocol.serverRows();
  protocol.remove(rows);
  protocolChanged(tr("ProtocolWindow", "Удалить строки"), false, serverRows);
});
$("newProtocol").addEventListener("click", () => {
  if (!owning(tr("ProtocolWindow", "Новый протокол"))) return;
  const serverRows = protocol.serverRows();
  protocol.clear();
  protocolChanged(tr("ProtocolWindow", "Новый протокол"), false, serverRows);
});
$("print").addEventListener("click", () => window.print());
$("saveChartSvg").addEventListener("click", () =>
  download(diagramSvgBlob($("loadSvg")), tr("ProtocolWindow", "характеристика.%1", "svg")));

// --- Language and separator, chosen on the page and kept.

$("language").addEventListener("change", (e) => {
  language = e.target.value;
  store(kStore.language, language);
  applyLanguage();
});
// The fields' numbers follow the separator: "0,2" becomes "0.2".
$("separator").addEventListener("change", (e) => {
  separator = e.target.value;
  store(kStore.separator, separator);
  syncControls();
  bench.setSeparator(separator);
  if (!bench.hidden()) kFieldIds.forEach((id, i) => ($(id).value = bench.field(i)));
  showProtocol();
  redrawDiagram();
});

// --- Start: the window's initial state, no recalculation yet.

kFieldIds.forEach((id, i) => ($(id).value = bench.field(i)));
setTranslations(entries, language === "en");  // the sign-in's texts, before the page is worded
const classVariant = await classroom.start();  // on a class server: its variant and protocol
const savedVariant = classVariant || stored(kStore.variant);
if (savedVariant && (await openVariant(savedVariant, stored(kStore.variantName) || "", true))) {
  store(kStore.variant, "");
}
// A reload may find the lock of the page it replaces not yet let go: once more after a moment.
if (!(await protocolStore.claim())) {
  await new Promise((resolve) => setTimeout(resolve, 250));
  await protocolStore.claim();
}
const saved = classVariant ? await classroom.protocol() : protocolStore.load();
if (saved) {
  const problem = restoreProtocol(saved);
  if (problem) $("protocolStatus").textContent = problem;
}
// The server keeps the student's calculation beside the rows.
const kept = classVariant ? await classroom.calculation() : null;
if (kept && typeof kept.texts === "object" && kept.texts !== null) {
  protocol.takeCalculation(kept.texts, Number(kept.checks) || 0, Array.isArray(kept.checked) ? kept.checked : []);
}
applyLanguage();
$("loading").textContent = "";
window.scrollTo(0, 0);
$("kzcheck").focus({ preventScroll: true });
window.benchReadyAt = performance.now();
// For a part of the page kept in files of its own (a class server's client):
// the model and the two objects the page works on.
window.dispatchEvent(new CustomEvent("benchready", { detail: { model, bench, protocol } }));
// Installable and working offline after this visit.
if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
