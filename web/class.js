// The page on a class server (twoport-class serve): the student signs in
// with a code, the variant comes from the server, every row is recorded by
// the server, and a hidden variant's recalculations are the server's. On a
// plain web server (no /api/) nothing here is active and the page is the
// bench alone.
//
// page.js holds the bench; it asks this module: start() once,
// recalculate(controls) while `remote`, record(controls) and
// setNote(number, note) while `active`.
import { inEnglishNow, onTranslated, tr } from "./texts.js";

const kContext = "ClassServer";
let csrf = "";
let me = null;
let power = null;  // "on" or "off", the button last pressed; null before either
let asked = 0;     // recalculations asked, so that only the latest is shown
let noticeText = null;  // the notice shown, worded again in another language
let handInText = null;  // the hand-in's answer, likewise

const $ = (id) => document.getElementById(id);

export const classroom = {
  active: false,  // signed in on a class server
  remote: false,  // a hidden variant: its recalculations are the server's
  get student() { return me; },
};

// `text` a function giving the notice in the page's language, or null for none.
function notice(text) {
  noticeText = text;
  let box = $("classNotice");
  if (!box) {
    box = document.createElement("p");
    box.id = "classNotice";
    box.className = "class-notice";
    box.setAttribute("role", "alert");
    document.querySelector("main").prepend(box);
  }
  box.textContent = text ? text() : "";
  box.hidden = !text;
}

onTranslated(() => {
  if ($("classNotice")) notice(noticeText);
  const status = $("protocolStatus");
  if (handInText && status && status.dataset.handIn === status.textContent) showHandIn(handInText);
});

function unreachable() {
  notice(() => tr(kContext, "Сервер класса недоступен: ничего не записано. Проверьте сеть и повторите"));
}

async function call(method, path, body) {
  const init = { method, headers: {}, credentials: "same-origin", cache: "no-store" };
  if (body !== undefined) {
    init.headers["Content-Type"] = "application/json";
    init.headers["X-CSRF-Token"] = csrf;
    // The server words its answers in the page's language.
    init.body = JSON.stringify({ ...body, language: inEnglishNow() ? "en" : "ru" });
  }
  // A GET asks for its answer's language in its address.
  const worded = body === undefined && inEnglishNow() ? `${path}?language=en` : path;
  const response = await fetch(worded, init);  // throws when the server cannot be reached
  const reply = await response.json().catch(() => ({}));
  return { status: response.status, reply };
}

// The variant file the bench opens: a hidden variant's values never reach
// the page, so its file carries the window's initial ones, which the bench
// never shows nor uses (every recalculation is the server's).
function variantFile(student) {
  const values = student.values || ["26", "0.2", "44", "90"];
  const line = (key, value) => `${key} = ${String(value).replace(/[\u0000-\u001f\u007f]/g, " ")}\n`;
  return "twoport-variant 1\n" + line("student", student.student) + (student.group ? line("group", student.group) : "")
    + line("variant", student.variant) + line("R1", values[0]) + line("L1", values[1]) + line("R", values[2])
    + line("C1", values[3]) + line("values", student.hidden ? "hidden" : "shown")
    // Who computes the tables and how near counts: the class's, as --assign writes them.
    + (student.results ? line("results", student.results) + line("tolerance", student.tolerance) : "");
}

function signInDialog() {
  return new Promise((resolve) => {
    const dialog = document.createElement("dialog");
    dialog.id = "signIn";
    dialog.setAttribute("aria-labelledby", "signInTitle");
    const title = Object.assign(document.createElement("h2"), { id: "signInTitle", textContent: tr("ClassSignInDialog", "Вход в класс") });
    const form = document.createElement("form");
    const label = Object.assign(document.createElement("label"), { textContent: tr(kContext, "Код входа") + ": " });
    const input = Object.assign(document.createElement("input"), {
      id: "signInCode", type: "text", autocomplete: "off", spellcheck: false, size: 22 });
    label.append(input);
    const button = Object.assign(document.createElement("button"), { type: "submit", id: "signInButton", textContent: tr("ClassSignInDialog", "Войти") });
    const problem = Object.assign(document.createElement("p"), { id: "signInProblem" });
    problem.setAttribute("role", "alert");
    form.append(label, " ", button, problem);
    dialog.append(title, form);
    document.body.append(dialog);
    dialog.addEventListener("cancel", (e) => e.preventDefault());  // the bench needs a student
    form.addEventListener("submit", async (e) => {
      e.preventDefault();
      problem.textContent = "";
      try {
        const { status, reply } = await call("POST", "api/signin", { code: input.value });
        if (status === 200) {
          dialog.close();
          dialog.remove();
          resolve(reply);
        } else if (status === 429) {
          problem.textContent = tr("ClassSession", "Слишком много неверных кодов с этого компьютера: сервер просит подождать %1 с и ввести код снова", Math.ceil((reply.wait_ms || 1000) / 1000));
        } else {
          problem.textContent = tr("ClassSession", "Неверный код: в классе нет ученика с таким кодом. Проверьте код на листке");
        }
      } catch {
        problem.textContent = tr(kContext, "Сервер класса недоступен: проверьте сеть и повторите");
      }
    });
    dialog.showModal();
    input.focus();
  });
}

// Asks the server whether the page is on a class; signs the student in.
// Gives the variant file to open, or null on a plain web server.
classroom.start = async function start() {
  let answer;
  try {
    answer = await call("GET", "api/me");
  } catch {
    return null;
  }
  if (answer.status === 401) {
    me = await signInDialog();
  } else if (answer.status === 200) {
    me = answer.reply;
  } else {
    return null;
  }
  csrf = me.csrf;
  classroom.active = true;
  classroom.remote = me.hidden;
  document.body.classList.add("in-class");
  // The variant and the header are the server's. The rows are the page's
  // to delete, undo and replace, as on the desktop; the server keeps every
  // row it recorded (keepsRowsText).
  for (const id of ["openVariant", "openVariantButton"]) if ($(id)) $(id).disabled = true;
  for (const id of ["headerStudent", "headerGroup", "headerVariant", "headerDate"]) if ($(id)) $(id).readOnly = true;
  addHandIn();
  return variantFile(me);
};

// The controls as the server reads them: the texts as typed, the switches in
// the model's order, the sliders, the button last pressed.
classroom.state = function state(controls) {
  if (controls.event === "on" || controls.event === "off") power = controls.event;
  return { fields: controls.fields, switches: controls.switches, sliders: controls.sliders, power, separator: controls.separator };
};

// The server's recalculation, in the form of the model's own press(): the
// labels it did not write keep what they show. Null for an answer overtaken
// by a later one, or when the server cannot be reached.
classroom.recalculate = async function recalculate(controls, shownLabels) {
  const mine = ++asked;
  let answer;
  try {
    answer = await call("POST", "api/recalculate", { state: classroom.state(controls) });
  } catch {
    unreachable();
    return null;
  }
  if (mine !== asked) return null;
  if (answer.status !== 200) {
    const why = answer.reply.error || answer.status;
    notice(() => tr("ClassSession", "Сервер класса не пересчитал показания: %1", why));
    return null;
  }
  notice(null);
  const r = answer.reply;
  return { labels: r.labels.map((label, i) => (label === null ? shownLabels[i] : label)), lamps: r.lamps,
    succeeded: r.error === "", error: r.error, hint: r.hint };
};

function newRowId() {
  if (crypto.randomUUID) return crypto.randomUUID();
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Records a row on the server: {number, file} (the protocol as the server
// has it, to show), {refusal}, or {offline}. A lost answer is asked again
// with the same id, which never makes a second row.
classroom.record = async function record(controls) {
  const body = { id: newRowId(), state: classroom.state(controls) };
  for (let attempt = 0; attempt < 2; ++attempt) {
    let answer;
    try {
      answer = await call("POST", "api/rows", body);
    } catch {
      continue;
    }
    if (answer.status === 409) return { refusal: answer.reply.refused, message: answer.reply.message };
    if (answer.status === 401) {
      notice(() => tr(kContext, "Сеанс в классе окончен: ничего не записано. Обновите страницу и войдите снова"));
      return { offline: true };
    }
    if (answer.status !== 200) {
      const why = answer.reply.error || answer.status;
      notice(() => tr("ClassSession", "Сервер класса не записал строку: %1", why));
      return { offline: true };
    }
    notice(null);
    const protocol = await call("GET", "api/protocol").catch(() => null);
    return { number: answer.reply.number, file: protocol && protocol.status === 200 ? protocol.reply.file : null };
  }
  unreachable();
  return { offline: true };
};

// A row's note (its number from 1) kept by the server: true once it says
// so. Sent one after another, so that the last typed is the one kept.
let notesSent = Promise.resolve(true);
classroom.setNote = function setNote(number, note) {
  notesSent = notesSent.then(async () => {
    let answer;
    try {
      answer = await call("PUT", `api/rows/${number}/note`, { note });
    } catch {
      unreachable();
      return false;
    }
    if (answer.status === 200) {
      notice(null);
      return true;
    }
    const why = answer.reply.error || answer.status;
    notice(answer.status === 401
      ? () => tr(kContext, "Сеанс в классе окончен: ничего не записано. Обновите страницу и войдите снова")
      : () => tr(kContext, "Сервер класса не записал примечание строки %1: %2", number, why));
    return false;
  });
  return notesSent;
};

// Said when rows the server recorded leave the page (deleted, a new
// protocol, a file opened): the server still has them and judges by them.
classroom.keepsRowsText = () => tr("ClassSession", "Сервер класса хранит все записанные строки и по ним проверяет работу: удалённые здесь строки там остаются");

// Why the server recorded no row, in the words the page gives the bench's
// own refusals.
classroom.refusalText = function refusalText(refusal, lastError) {
  const texts = {
    nothing: () => tr("ProtocolBook", "Показаний ещё нет: соберите схему опыта, включите источник кнопкой ON, затем запишите показания"),
    "source-off": () => tr("ProtocolBook", "Источник выключен: показания не записаны. Включите источник кнопкой ON"),
    "zero-voltage": () => tr("ProtocolBook", "Напряжение источника равно нулю: показания не записаны. Поднимите напряжение движком U1"),
    failed: () => tr("ProtocolBook", "Последний пересчёт остановлен ошибкой «%1»: показания не записаны. Исправьте параметры и пересчитайте, затем запишите показания", lastError),
    // The server's own limit, which it tells at sign-in.
    full: () => tr(kContext, "В протоколе уже %1 строк: больше сервер класса не записывает", me.max_rows),
  };
  return (texts[refusal] || texts.failed)();
};

// The protocol the server holds, to show when the page opens.
classroom.protocol = async function protocol() {
  const answer = await call("GET", "api/protocol").catch(() => null);
  return answer && answer.status === 200 ? answer.reply.file : null;
};

// The student's calculation: the server keeps it, and judges it at hand-in.
classroom.calculation = async function calculation() {
  const answer = await call("GET", "api/calculation").catch(() => null);
  return answer && answer.status === 200 ? answer.reply.calculation : null;
};
let protocolOfPage = null;
window.addEventListener("benchready", (e) => (protocolOfPage = e.detail.protocol));
function putCalculation(calculation) {
  if (!classroom.active) return Promise.resolve();
  const { texts, checks, checked } = calculation;
  return call("PUT", "api/calculation", { calculation: { texts, checks, checked } })
    .then(({ status, reply }) => status === 200
      || notice(() => tr("ClassSession", "Расчёт не сохранён на сервере класса: %1", reply.error || status)))
    .catch(unreachable);
}
window.addEventListener("calculationchecked", (e) => putCalculation(e.detail));

function addHandIn() {
  const commands = document.querySelector(".protocol-commands");
  if (!commands || $("handIn")) return;
  const button = Object.assign(document.createElement("button"), { type: "button", id: "handIn", textContent: tr("ClassCommands", "Сдать работу") });
  button.dataset.tr = "ClassCommands|Сдать работу";
  button.addEventListener("click", async () => {
    if (protocolOfPage && protocolOfPage.results() !== "shown") await putCalculation(protocolOfPage.calculation());
    let answer;
    try {
      answer = await call("POST", "api/handin", {});
    } catch {
      unreachable();
      return;
    }
    const reply = answer.reply;
    const reasons = reply.reasons || [];
    if (answer.status === 409 && reply.refused === "closed") {
      showHandIn(() => tr(kContext, "Приём работ закрыт: работа не сдана"));
    } else if (answer.status !== 200) {
      showHandIn(() => tr("ClassSession", "Работа не сдана: %1", reply.error || answer.status));
    } else if (reply.verdict === "accepted") {
      showHandIn(() => tr(kContext, "Работа сдана и принята"));
    } else if (reply.verdict === "handed_in") {
      // The class's values are the teacher's to mark (results hidden).
      showHandIn(() => tr(kContext, "Работа сдана: расчёт проверит преподаватель"));
    } else {
      // The reasons are the server's, worded in the language the hand-in asked for.
      showHandIn(() => tr(kContext, "Работа сдана, но не принята: %1", reasons.join("; ")));
    }
  });
  commands.append(button);
}

function showHandIn(text) {
  handInText = text;
  const status = $("protocolStatus");
  status.textContent = text();
  status.dataset.handIn = status.textContent;
}
