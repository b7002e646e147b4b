// The teacher's page: signs in with the class's password, then shows the
// class from /api/teacher/class, polled every few seconds. Every text a
// student typed goes in as text (textContent), never as markup. Its texts
// in the page's language, chosen as on the bench page.
import { forgetWork, setReportMark, showRow, showWork, wireWork } from './teacher-work.js';
import { browserLanguage, inEnglishNow, setTranslations, tr, translatePage } from './texts.js';

const POLL_MS = 3000;
const kContext = 'ClassServer';
const kLanguageKey = 'twoport-language';  // the bench page's: one choice for the site
const STATUS_WORDS = {
  not_signed_in: 'не входил',
  working: 'работает',
  handed_in: 'сдал',
  accepted: 'принят',
  not_accepted: 'не принят',
  working_again: 'работает снова',
};
const statusWord = (status) => (STATUS_WORDS[status] ? tr(kContext, STATUS_WORDS[status]) : status);
const STATUS_ORDER = ['not_accepted', 'handed_in', 'working_again', 'working', 'not_signed_in', 'accepted'];
const VERDICT_WORDS = { accepted: 'принят', not_accepted: 'не принят' };

let csrf = '';
let students = [];
let shown = '';  // the last class drawn, to redraw only on a change
let polling = 0;
let openStudent = null;
let opening = 0;  // the latest showStudent: an earlier one's answers are not drawn over it
let triedSignIn = false;  // a password sent: its answer is the one the page says

const $ = (id) => document.getElementById(id);

function element(tag, text, attributes = {}) {
  const node = document.createElement(tag);
  if (text !== undefined && text !== null) node.textContent = String(text);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  return node;
}

// The student's own values as the server marked them against the student's
// rows: null where the program computes (results shown) or nothing is recorded.
const MARK_WORDS = { right: 'верно', wrong: 'неверно', empty: 'не заполнено', uncounted: 'не считается' };

// The state in words; working again also names the verdict that still
// stands (the exports give the protocol it was given on) and what came after.
function statusText(s) {
  const word = statusWord(s.status);
  const since = s.since_hand_in;
  if (s.status !== 'working_again' || !since) return word;
  const after = [since.rows ? tr(kContext, 'строк %1', since.rows) : '',
    since.calculation ? tr(kContext, 'расчёт изменён') : ''].filter(Boolean);
  const verdict = VERDICT_WORDS[s.verdict] ? tr(kContext, VERDICT_WORDS[s.verdict]) : s.verdict;
  return tr(kContext, '%1 (сдан: %2; после сдачи: %3)', word, verdict, after.join(', '));
}

function calculationCounts(c) {
  return c ? tr(kContext, 'верно %1, неверно %2, пусто %3', c.right, c.wrong, c.empty) : '—';
}

function showCalculation(c, results) {
  const box = $('studentCalculation');
  box.replaceChildren();
  const none = results === 'shown' ? tr(kContext, 'Расчёт считает программа.')
    : tr(kContext, 'Строк ещё нет: расчёт не из чего проверить.');
  $('calculationState').textContent = c ? tr(kContext, 'Расчёт студента: %1.', calculationCounts(c)) : none;
  if (!c) return;
  const table = element('table');
  table.append(element('caption', tr(kContext, 'Значения студента рядом с расчётом по его строкам')));
  const head = element('tr');
  for (const h of ['Таблица', 'Ячейка', 'Значение студента', 'По строкам студента', 'Отметка']) {
    head.append(element('th', tr(kContext, h), { scope: 'col' }));
  }
  const thead = element('thead');
  thead.append(head);
  const body = element('tbody');
  for (const cell of c.cells) {
    const row = element('tr');
    row.append(element('td', cell.table), element('th', cell.name, { scope: 'row' }), element('td', cell.text),
      element('td', cell.reference),
      element('td', tr(kContext, MARK_WORDS[cell.mark]) + (cell.why ? ` (${cell.why})` : ''), { class: `mark-${cell.mark}` }));
    body.append(row);
  }
  table.append(thead, body);
  box.append(table);
}

// Every answer, its refusals too, in the page's language: a body says it,
// a GET asks in its address.
async function api(method, path, body) {
  const headers = {};
  const get = method === 'GET';
  if (!get) {
    headers['X-CSRF-Token'] = csrf;
    headers['Content-Type'] = 'application/json';
  }
  const language = inEnglishNow() ? 'en' : 'ru';
  const response = await fetch(get ? worded(path) : path, {
    method, headers, credentials: 'same-origin', body: get ? undefined : JSON.stringify({ ...body, language }),
  });
  let reply = {};
  try { reply = await response.json(); } catch { reply = {}; }
  // A session that ended while working; the sign-in and the first look say their own.
  const own = path === '/api/teacher/signin' || path === '/api/teacher/me';
  if (response.status === 401 && !own) signedOut(tr(kContext, 'Сеанс закончился: войдите снова.'));
  return { status: response.status, reply };
}

// A GET whose answer the server words (tests' names, tables) in the page's language.
function worded(path) {
  return inEnglishNow() && !path.includes('?') ? `${path}?language=en` : path;
}

function signedOut(message) {
  clearInterval(polling);
  polling = 0;
  csrf = '';
  shown = '';
  $('view').hidden = true;
  $('student').hidden = true;
  $('signin').hidden = false;
  $('signinError').textContent = message || '';
  $('password').focus();
}

function signedIn(token) {
  csrf = token;
  $('signin').hidden = true;
  $('view').hidden = false;
  $('signinError').textContent = '';
  refresh();
  clearInterval(polling);
  polling = setInterval(refresh, POLL_MS);
}

function localTime(iso) {
  if (!iso) return '—';
  const date = new Date(iso);
  return date.toLocaleString(inEnglishNow() ? 'en-GB' : 'ru-RU', { dateStyle: 'short', timeStyle: 'medium' });
}

function groupsOf(list) {
  return [...new Set(list.map((s) => s.group))].sort((a, b) => a.localeCompare(b, 'ru'));
}

function sorted(list) {
  const by = $('sortBy').value;
  const copy = [...list];
  const name = (a, b) => a.student.localeCompare(b.student, 'ru');
  copy.sort((a, b) => {
    if (by === 'status') return STATUS_ORDER.indexOf(a.status) - STATUS_ORDER.indexOf(b.status) || name(a, b);
    if (by === 'rows') return b.rows - a.rows || name(a, b);
    if (by === 'last') return (b.last_row || '').localeCompare(a.last_row || '') || name(a, b);
    return name(a, b);
  });
  return copy;
}

function fillGroupFilter() {
  const select = $('groupFilter');
  const chosen = select.value;
  const groups = groupsOf(students);
  const have = [...select.options].slice(1).map((o) => o.value);
  if (have.join('\n') === groups.join('\n') && select.dataset.language === document.documentElement.lang) return;
  select.dataset.language = document.documentElement.lang;
  while (select.options.length > 1) select.remove(1);
  for (const g of groups) select.add(new Option(g || tr(kContext, '(без группы)'), g));
  select.value = groups.includes(chosen) ? chosen : '';
}

function reasonsCell(student) {
  const cell = element('td');
  const reasons = Array.isArray(student.reasons) ? student.reasons : [];
  if (reasons.length === 0) {
    cell.textContent = student.status === 'accepted' ? '—' : '';
    return cell;
  }
  const list = element('ul', null, { class: 'reasons' });
  for (const reason of reasons) list.append(element('li', reason));
  cell.append(list);
  return cell;
}

function draw() {
  fillGroupFilter();
  const group = $('groupFilter').value;
  const status = $('statusFilter').value;
  const table = $('classTable');
  const focused = document.activeElement && document.activeElement.dataset
    ? document.activeElement.dataset.student : undefined;
  for (const body of [...table.tBodies]) body.remove();
  const chosen = students.filter((s) => (!group || s.group === group) && (!status || s.status === status));
  for (const g of groupsOf(chosen)) {
    const body = element('tbody');
    const head = element('tr');
    head.append(element('th', g ? tr(kContext, 'Группа %1', g) : tr(kContext, 'Без группы'), { colspan: '7', scope: 'colgroup', class: 'group' }));
    body.append(head);
    for (const s of sorted(chosen.filter((x) => x.group === g))) {
      const row = element('tr');
      const nameCell = element('th', null, { scope: 'row' });
      const open = element('button', s.student, { type: 'button', 'data-student': String(s.id) });
      open.addEventListener('click', () => showStudent(s.id));
      nameCell.append(open);
      row.append(nameCell);
      row.append(element('td', statusText(s), { class: `status-${s.status}` }));
      row.append(element('td', s.rows));
      row.append(element('td', localTime(s.last_row)));
      row.append(element('td', calculationCounts(s.calculation)));
      row.append(reasonsCell(s));
      row.append(element('td', s.mark || ''));
      body.append(row);
    }
    table.append(body);
  }
  const counts = Object.keys(STATUS_WORDS).map((k) => `${statusWord(k)}: ${students.filter((s) => s.status === k).length}`);
  $('summary').textContent = tr(kContext, 'Студентов %1; %2.', students.length, counts.join(', '));
  if (focused) {
    const again = table.querySelector(`button[data-student="${CSS.escape(focused)}"]`);
    if (again) again.focus();
  }
}

async function refresh() {
  const { status, reply } = await api('GET', '/api/teacher/class');
  if (status !== 200) {
    if (status !== 401) $('viewError').textContent = tr(kContext, 'Класс не читается: %1', reply.error || status);
    return;
  }
  $('viewError').textContent = '';
  const { now, ...changing } = reply;  // the server's clock moves at every poll
  const text = JSON.stringify(changing);
  $('closingState').textContent = reply.closes_at ? tr(kContext, 'закрывается %1', localTime(reply.closes_at)) : tr(kContext, 'не закрывается');
  if (text === shown) return;
  shown = text;
  students = reply.students;
  draw();
}

async function showStudent(id) {
  const s = students.find((x) => x.id === id);
  if (!s) return;
  if (openStudent !== id) forgetWork();
  openStudent = id;
  const mine = ++opening;
  $('studentTitle').textContent = tr(kContext, '%1, %2, вариант %3', s.student, s.group || tr(kContext, 'без группы'), s.variant);
  $('studentState').textContent = tr(kContext, 'Состояние: %1; строк %2', statusText(s), s.rows)
    + (s.handed_in ? tr(kContext, '; сдан %1', localTime(s.handed_in)) : '');
  // The protocol handed in, as judged; the rows as they stand beside it once more came after.
  $('protocolLink').href = worded(`/api/teacher/students/${id}/protocol.csv`);
  $('currentLink').href = worded(`/api/teacher/students/${id}/current.csv`);
  $('currentLink').hidden = s.status !== 'working_again';
  $('mark').value = s.mark || '';
  $('comment').value = s.comment || '';
  $('editName').value = s.student;
  $('editGroup').value = s.group;
  $('editIdNumber').value = s.id_number || '';
  $('editEmail').value = s.email || '';
  $('newCode').textContent = '';
  $('studentMessage').textContent = '';
  const body = $('rowsTable').tBodies[0];
  body.replaceChildren();
  const { status, reply } = await api('GET', worded(`/api/teacher/students/${id}/rows`));
  if (mine !== opening) return;
  if (status === 200) {
    reply.rows.forEach((r, index) => {
      const row = element('tr');
      // The row's number (its place in the protocol) picks its phasor diagram.
      const number = element('td');
      const pick = element('button', r.number, {
        type: 'button', 'data-row': String(index), 'aria-pressed': 'false',
        'aria-label': tr(kContext, 'Векторная диаграмма строки № %1', r.number), 'aria-controls': 'rowDiagramBox',
      });
      pick.addEventListener('click', () => showRow(index));
      number.append(pick);
      // Not in the protocol handed in.
      if (r.after_hand_in) number.append(element('small', ` ${tr(kContext, 'после сдачи')}`));
      row.append(number, element('td', localTime(r.taken)), element('td', r.test),
        element('td', (r.labels || []).join('; ')), element('td', r.note || ''));
      body.append(row);
    });
  }
  const derived = $('derived');
  derived.replaceChildren();
  const tables = await api('GET', worded(`/api/teacher/students/${id}/derived`));
  if (mine !== opening) return;
  if (tables.status === 200) {
    for (const t of tables.reply.tables) {
      const table = element('table');
      table.append(element('caption', t.title));
      const head = element('tr');
      for (const h of t.header) head.append(element('th', h, { scope: 'col' }));
      const thead = element('thead');
      thead.append(head);
      table.append(thead);
      const body = element('tbody');
      for (const r of t.rows) {
        const row = element('tr');
        r.forEach((cell, i) => {
          const node = element(i === 0 ? 'th' : 'td', cell.text, i === 0 ? { scope: 'row' } : {});
          if (cell.reason) node.append(element('small', ` (${cell.reason})`));
          row.append(node);
        });
        body.append(row);
      }
      table.append(body);
      derived.append(table);
    }
    showCalculation(tables.reply.calculation, tables.reply.results);
  }
  // The rows as they stand, as the rows table above lists them.
  const protocolFile = await fetch(`/api/teacher/students/${id}/current.csv`, { credentials: 'same-origin' });
  const file = protocolFile.ok ? await protocolFile.text() : null;
  if (mine !== opening) return;
  if (file !== null) await showWork(file, { mark: s.mark || '' });
  if (mine !== opening) return;
  $('student').hidden = false;
  $('studentTitle').focus();
}

function say(status, reply, done) {
  $('studentMessage').textContent = status === 200 ? done : tr(kContext, 'Не сохранено: %1', reply.error || status);
}

function wire() {
  wireWork();
  $('signinForm').addEventListener('submit', async (event) => {
    event.preventDefault();
    triedSignIn = true;
    const { status, reply } = await api('POST', '/api/teacher/signin', { password: $('password').value });
    $('password').value = '';
    if (status === 200) signedIn(reply.csrf);
    else $('signinError').textContent = status === 429 ? tr(kContext, 'Слишком много неверных паролей: подождите.') : tr(kContext, 'Неверный пароль.');
  });
  $('signout').addEventListener('click', async () => {
    await api('POST', '/api/teacher/signout');
    signedOut(tr(kContext, 'Вы вышли.'));
  });
  for (const id of ['groupFilter', 'statusFilter', 'sortBy']) $(id).addEventListener('change', draw);
  $('closeStudent').addEventListener('click', () => {
    $('student').hidden = true;
    const back = document.querySelector(`button[data-student="${openStudent}"]`);
    if (back) back.focus();
  });
  $('printStudent').addEventListener('click', () => {
    document.body.classList.add('printing-student');
    window.print();
  });
  window.addEventListener('afterprint', () => document.body.classList.remove('printing-student'));
  $('markForm').addEventListener('submit', async (event) => {
    event.preventDefault();
    const { status, reply } = await api('PUT', `/api/teacher/students/${openStudent}/mark`,
      { mark: $('mark').value, comment: $('comment').value });
    say(status, reply, tr(kContext, 'Оценка сохранена.'));
    if (status === 200) setReportMark(reply.mark);
    refresh();
  });
  $('editForm').addEventListener('submit', async (event) => {
    event.preventDefault();
    const { status, reply } = await api('PUT', `/api/teacher/students/${openStudent}`, {
      student: $('editName').value, group: $('editGroup').value,
      id_number: $('editIdNumber').value, email: $('editEmail').value,
    });
    say(status, reply, tr(kContext, 'Сохранено.'));
    refresh();
  });
  $('reissue').addEventListener('click', async () => {
    const { status, reply } = await api('POST', `/api/teacher/students/${openStudent}/code`);
    if (status === 200) $('newCode').textContent = tr(kContext, 'Новый код: %1', reply.code);
    else say(status, reply, '');
  });
  $('addForm').addEventListener('submit', async (event) => {
    event.preventDefault();
    const { status, reply } = await api('POST', '/api/teacher/students',
      { student: $('addName').value, group: $('addGroup').value });
    $('addResult').textContent = status === 200
      ? tr(kContext, 'Добавлен: вариант %1, код %2', reply.variant, reply.code) : tr(kContext, 'Не добавлен: %1', reply.error || status);
    if (status === 200) $('addName').value = '';
    refresh();
  });
  $('remove').addEventListener('click', async () => {
    const s = students.find((x) => x.id === openStudent);
    if (!s || !window.confirm(tr(kContext, 'Убрать из класса: %1? Его строки будут удалены.', s.student))) return;
    const { status, reply } = await api('POST', `/api/teacher/students/${openStudent}/remove`);
    if (status !== 200) { say(status, reply, ''); return; }
    $('student').hidden = true;
    refresh();
    $('classTitle').focus();
  });
  $('closingForm').addEventListener('submit', async (event) => {
    event.preventDefault();
    const at = $('closesAt').value ? new Date($('closesAt').value).getTime() : null;
    await api('PUT', '/api/teacher/closing', { closes_at: at });
    refresh();
  });
  $('reopen').addEventListener('click', async () => {
    await api('PUT', '/api/teacher/closing', { closes_at: null });
    refresh();
  });
}

function stored() {
  try {
    return localStorage.getItem(kLanguageKey);
  } catch {
    return null;
  }
}

// The page in `language`: the texts of the markup, then what the scripts wrote.
function useLanguage(language, entries) {
  setTranslations(entries, language === 'en');
  translatePage();
  $('language').value = language;
  // The exports in the page's language: the grades' feedback, the check's reasons.
  $('gradesLink').href = worded('/api/teacher/grades.csv');
  $('zipLink').href = worded('/api/teacher/protocols.zip');
  $('verdictsLink').href = worded('/api/teacher/verdicts.csv');
  shown = '';
  if (students.length) draw();
  // The hand-ins' reasons are the server's, worded in the language asked.
  if (csrf) refresh();
  if (openStudent !== null && !$('student').hidden) showStudent(openStudent);
}

async function start() {
  let language = stored() || browserLanguage();
  if (language !== 'en') language = 'ru';
  let entries = [];
  useLanguage(language, entries);
  $('language').addEventListener('change', (event) => {
    language = event.target.value;
    try {
      localStorage.setItem(kLanguageKey, language);
    } catch {
      // The choice is the page's only for now.
    }
    useLanguage(language, entries);
  });
  wire();  // before any wait: a password typed at once is not sent as a plain form
  // Signed in already or not, before anything else is waited for: a password
  // typed meanwhile has its answer said after this one.
  const { status, reply } = await api('GET', '/api/teacher/me');
  if (status === 200) signedIn(reply.csrf);
  else if (!triedSignIn) signedOut('');
  // The bench's texts the student's work is drawn with, as the bench page has them.
  entries = await fetch('translations-en.json').then((r) => (r.ok ? r.json() : []), () => []);
  useLanguage(language, entries);
}

start();
