#!/usr/bin/env python3
"""The bench page in a real browser (headless Chromium under Selenium),
served from 127.0.0.1: its readings and error boxes against twoport-readings,
a protocol recorded on the page and checked by --verify, the keyboard path
of one test, axe-core's accessibility check, and the page's speed.

  web/browser-test.py --site build/web/site --readings build/dev/tools/twoport-readings \
      --axe build/web-test/node_modules/axe-core/axe.min.js
"""
import argparse
import base64
import cmath
import functools
import http.server
import json
import math
import os
import random
import re
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests"))
from drawn import desktop_diagram, page_diagram, russian_texts  # noqa: E402
from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

ARGS = None
MODEL_TEXTS = None  # the model's own texts, from the native build's model-texts
# The page's inks and the desktop diagram's (ui/diagram/phasor-painter.h) they stand for.
PAGE_INKS = {"rgb(0, 90, 170)": "#005aaa", "rgb(200, 70, 0)": "#c84600", "rgb(110, 110, 110)": "stale"}
READING_IDS = ["Label7", "Label11", "Label12", "Label13", "Label14"]
READING_KEYS = ["U1", "I1", "U2", "I2", "P"]

# Sets the page's controls to one state the way a student would, each
# control through its own event, and presses ON or OFF; returns the labels
# and what the error box shows. Switches and sliders first, while the fields
# hold texts that recalculate; the fields last, read by the final press.
SET_STATE = r"""
const [state, done] = [arguments[0], arguments[arguments.length - 1]];
const $ = (id) => document.getElementById(id);
const key = (el, name) => el.dispatchEvent(new KeyboardEvent("keydown", {key: name, bubbles: true}));
const initial = ["26", "0" + state.separator + "2", "44", "90"];
["r1in", "l1in", "rin", "c1in"].forEach((id, i) => $(id).value = initial[i]);
for (const id of ["kzcheck", "hhcheck", "c0check", "obratnoecheck"]) if ($(id).checked) $(id).click();
$("Button2").click();
const want = {kzcheck: state.short, hhcheck: state.load, c0check: state.c0, obratnoecheck: state.reverse};
for (const [id, on] of Object.entries(want)) if ($(id).checked !== on) $(id).click();
for (const [id, position] of [["U1track", state.u1], ["rntrack", state.rn]]) {
  const slider = $(id);
  if (position <= 90) { key(slider, "Home"); for (let i = 0; i < position; ++i) key(slider, "ArrowDown"); }
  else { key(slider, "End"); for (let i = 180; i > position; --i) key(slider, "ArrowUp"); }
}
["r1in", "l1in", "rin", "c1in"].forEach((id, i) => { if (state.fields[i] !== null) $(id).value = state.fields[i]; });
$(state.power ? "Button1" : "Button2").click();
const box = $("errorBox");
const result = {labels: ["Label7", "Label11", "Label12", "Label13", "Label14"].map((id) => $(id).textContent),
                error: box.open ? $("errorBoxText").textContent : null,
                hint: box.open ? $("errorBoxHint").textContent : null};
if (box.open) box.close();
done(result);
"""

FIELD_OPTIONS = ["--r1", "--l1", "--r", "--c1"]


def expected(state):
    """What twoport-readings prints for the state: the labels and the error."""
    command = [ARGS.readings, "--format", "json", "--separator", state["separator"],
               "--u1", str(state["u1"]), "--rn", str(state["rn"]), "--power", "on" if state["power"] else "off"]
    for option, flag in (("--load", "load"), ("--short", "short"), ("--c0", "c0"), ("--reverse", "reverse")):
        if state[flag]:
            command.append(option)
    for option, text in zip(FIELD_OPTIONS, state["fields"]):
        if text is not None:
            command.append(f"{option}={text}")
    run = subprocess.run(command, capture_output=True, text=True, check=False)
    assert run.returncode in (0, 1), run.stderr
    row = json.loads(run.stdout)[0]
    return [row[k] for k in READING_KEYS], row.get("error")


def state_of(separator="."):
    return {"separator": separator, "u1": 0, "rn": 100, "power": True, "load": False, "short": False,
            "c0": False, "reverse": False, "fields": [None] * 4}


# The page is served under this policy; /no-wasm/ serves it under one
# that forbids WebAssembly, so that the model cannot start.
STRICT_CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"
NO_WASM_CSP = "default-src 'self'; script-src 'self'; style-src 'self'"


# ON pressed the moment the page is ready, as a student's press would come: the
# time of its readings kept (test_speed).
PRESS_ON_WHEN_READY = """
window.addEventListener("benchready", () => setTimeout(() => {
  document.getElementById("Button1").click();
  window.firstReadingsAt = performance.now();
}, 0));
"""


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".mjs": "text/javascript", ".js": "text/javascript", ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}

    def translate_path(self, path):
        self.no_wasm = path.startswith("/no-wasm/")
        return super().translate_path(path[len("/no-wasm"):] if self.no_wasm else path)

    def end_headers(self):
        self.send_header("Content-Security-Policy", NO_WASM_CSP if getattr(self, "no_wasm", False) else STRICT_CSP)
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


# Every violation of the policy, collected from the page's first moment.
COLLECT_VIOLATIONS = """
window.cspViolations = [];
document.addEventListener('securitypolicyviolation',
  (e) => window.cspViolations.push(e.violatedDirective + ' ' + e.blockedURI + ' ' + e.sourceFile + ':' + e.lineNumber));
"""


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(SiteHandler, directory=ARGS.site))
        cls.port = cls.server.server_address[1]
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.downloads = tempfile.TemporaryDirectory()
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--lang=ru-RU", "--window-size=1200,900"):
            options.add_argument(flag)
        options.add_experimental_option("prefs", {"download.default_directory": cls.downloads.name,
                                                  "download.prompt_for_download": False,
                                                  "intl.accept_languages": "ru-RU,ru"})
        # The page's marks in the browser's trace, with the main thread's own clock (main_thread_ms).
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        options.add_experimental_option("perfLoggingPrefs", {"enableNetwork": False, "enablePage": False,
                                                             "traceCategories": "blink.user_timing"})
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        cls.driver.set_script_timeout(60)
        cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": COLLECT_VIOLATIONS})
        cls.url = f"http://127.0.0.1:{cls.port}/index.html"

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()
        cls.downloads.cleanup()

    def open_page(self, separator=",", language="ru"):
        """A fresh page with nothing stored but the separator and language chosen."""
        self.driver.get(self.url)
        self.driver.execute_script(
            "localStorage.clear(); localStorage.setItem('twoport-separator', arguments[0]);"
            "localStorage.setItem('twoport-language', arguments[1]);", separator, language)
        self.driver.get(self.url)
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script("return window.benchReadyAt !== undefined"))

    def tearDown(self):
        # Whatever the test did, the page broke no rule of its policy.
        violations = self.driver.execute_script("return window.cspViolations || []")
        self.assertEqual(violations, [])

    def run_state(self, state):
        return self.driver.execute_async_script(SET_STATE, state)

    def check_state(self, state):
        labels, error = expected(state)
        got = self.run_state(state)
        self.assertEqual(got["error"], error, state)
        if error is None:
            self.assertEqual(got["labels"], labels, state)
        return got

    def test_worked_tables(self):
        for separator in (",", "."):
            self.open_page(separator)
            run = subprocess.run([ARGS.readings, "--table", "--format", "json", "--separator", separator],
                                 capture_output=True, text=True, check=True)
            rows = json.loads(run.stdout)
            self.assertEqual(len(rows), 14)
            for row in rows:
                state = state_of(separator)
                state.update(u1=100, power=row["power"] == "on", load=row["load"] == "closed",
                             short=row["short"] == "closed", c0=row["c0"] == "on",
                             reverse=row["connection"] == "reverse")
                got = self.run_state(state)
                self.assertIsNone(got["error"])
                self.assertEqual(got["labels"], [row[k] for k in READING_KEYS], row)

    def test_random_benches(self):
        rng = random.Random(20240521)
        self.open_page(",")
        texts = ["", " 26", "abc", "0", "1E4000", "1E-4000", "-26", "0,2", "0.2", "1,5E3", "+7", "1e2", "0x10", "٣"]

        def number(separator):
            text = f"{rng.uniform(-200, 400):.{rng.randint(0, 6)}f}".replace(".", separator)
            return rng.choice(texts) if rng.random() < 0.15 else text

        for case in range(200):
            separator = "," if case < 100 else "."
            if case == 100:
                self.open_page(".")
            state = state_of(separator)
            state.update(u1=rng.randint(0, 180), rn=rng.randint(0, 180), power=rng.random() < 0.85,
                         load=rng.random() < 0.5, short=rng.random() < 0.3, c0=rng.random() < 0.5,
                         reverse=rng.random() < 0.5,
                         fields=[number(separator) if rng.random() < 0.7 else None for _ in range(4)])
            with self.subTest(case=case):
                self.check_state(state)

    def test_each_error_shows_its_box_with_the_hint(self):
        self.open_page(",")
        cases = [
            ([ "abc", None, None, None], "'abc' is not a valid floating point value.",
             "Поле R1: введите число, например 0,2."),
            ([None, None, None, "0"], "Floating point division by zero.",
             "Ёмкость C1 равна нулю: задайте C1 больше нуля."),
            (["1E4000", None, None, None], "Floating point overflow.",
             "Так бывает, когда R1, L1 или R слишком велики или ёмкость C1 слишком мала."),
            ([None, None, None, "1E-4940"], "Floating point overflow.",
             "Ёмкость C1 слишком мала: задайте C1 больше."),
            (["0", "0", "0", None], "Invalid floating point operation.",
             "Так бывает при нулевом или почти нулевом входном сопротивлении (R1 = 0, L1 = 0, R близко "
             "к нулю) или при слишком больших значениях R1, L1, R."),
        ]
        for fields, box, hint in cases:
            state = state_of(",")
            state.update(u1=100, fields=fields)
            with self.subTest(fields=fields):
                got = self.check_state(state)
                self.assertEqual(got["error"], box)
                self.assertEqual(got["hint"], hint)

    def test_error_box_in_english_and_modal(self):
        self.open_page(".", "en")
        state = state_of(".")
        state.update(u1=100, fields=["x", None, None, None])
        d = self.driver
        d.execute_script("document.getElementById('r1in').value = 'x';")
        d.find_element(By.ID, "Button1").click()
        self.assertTrue(d.execute_script("return document.getElementById('errorBox').open"))
        self.assertEqual(d.find_element(By.ID, "errorBoxText").text, "'x' is not a valid floating point value.")
        self.assertEqual(d.find_element(By.ID, "errorBoxHint").text, "Field R1: enter a number, for example 0.2.")
        self.assertEqual(d.switch_to.active_element.get_attribute("id"), "errorBoxOk")
        d.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertFalse(d.execute_script("return document.getElementById('errorBox').open"))
        self.assertEqual(d.switch_to.active_element.get_attribute("id"), "Button1")

    def record_the_exercise(self):
        """The eight rows of the four tests at 100 V and two under load at 100 Ω,
        recorded with the page's command."""
        for reverse in (False, True):
            states = [dict(load=short, short=short, c0=c0) for short in (False, True) for c0 in (False, True)]
            for switches in states + [dict(load=True)]:
                state = state_of(",")
                state.update(u1=100, reverse=reverse, **switches)
                self.check_state(state)
                self.driver.find_element(By.ID, "recordReadings").click()

    def test_recorded_protocol_passes_verify_and_reads_back(self):
        self.open_page(",")
        self.record_the_exercise()
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#measurements tbody tr")
        self.assertEqual(len(rows), 10)
        for old in Path(self.downloads.name).glob("*.csv"):
            old.unlink()
        self.driver.find_element(By.ID, "saveProtocol").click()
        target = Path(self.downloads.name) / "protocol.csv"
        WebDriverWait(self.driver, 10).until(lambda d: target.exists() and target.stat().st_size > 0)
        verify = subprocess.run([ARGS.readings, "--verify", str(target)], capture_output=True, text=True)
        self.assertEqual(verify.returncode, 0, verify.stdout + verify.stderr)
        # The derived tables are the command line's own for the same file.
        page = self.driver.execute_script("""
            return [...document.querySelectorAll('#tables table')].slice(1).map(t => ({
              title: t.caption.textContent,
              rows: [...t.rows].map(r => [...r.cells].map(c => c.firstChild ? c.firstChild.textContent : ''))}));""")
        self.assertEqual(len(page), 5)  # tables 2 to 5 and the check under table 2
        self.assertEqual(page[1]["title"], "Проверка Z1хх/Z2хх = Z1кз/Z2кз")
        derive = subprocess.run([ARGS.readings, "--derive", str(target)], capture_output=True, text=True, check=True)
        lines = derive.stdout.splitlines()
        for table in page:
            start = lines.index(table["title"]) + 1
            rows = []
            for line in lines[start:]:
                if not line or line.startswith("["):
                    break
                # Columns two blanks apart; a cell's reason is a footnote mark.
                rows.append([re.sub(r" \[\d+\]$", "", c) for c in re.split(r"\s{2,}", line.strip())])
            page_rows = [[c for c in row if c != ""] for row in table["rows"]]
            self.assertEqual(page_rows, rows, table["title"])
            if table is page[1]:
                self.assertEqual(len(rows), 2)  # the check: its header and its one row
            else:
                self.assertGreater(len(rows), 2, table["title"])
        # The load characteristic: the rows under load as marks, both curves of each side.
        WebDriverWait(self.driver, 5).until(lambda d: d.execute_script(
            "return [...document.querySelectorAll('#loadSvg .measured')].reduce((n, p) => n + Number(p.dataset.points), 0)")
            == 3 * 2)  # a row under load of each side in U2(I2), I1(I2), η(Rн)
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('#loadSvg polyline')].map(p => p.getAttribute('class'))"),
            ["from-tests", "from-elements"] * 6)
        self.assertIn("Прямое включение, U1 = 100 В", self.driver.find_element(By.ID, "loadSvg").text)
        # The browser's print gives the report: the title block and the
        # schematic, the tables each on one page, the diagram, numbered pages.
        self.driver.find_element(By.ID, "headerStudent").send_keys("Петрова Анна", Keys.TAB)
        report = Path(self.downloads.name) / "report.pdf"
        report.write_bytes(base64.b64decode(self.driver.print_page()))
        info = subprocess.run(["pdfinfo", str(report)], capture_output=True, text=True, check=True).stdout
        pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
        self.assertGreaterEqual(pages, 3)
        texts = [subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), "-layout", str(report), "-"],
                                capture_output=True, text=True, check=True).stdout for n in range(1, pages + 1)]
        for n, text in enumerate(texts, 1):
            self.assertIn(f"Страница {n} из {pages}", text)
            self.assertNotIn("параметры четырехполюсника", text)  # the bench is not printed
        self.assertRegex(texts[0], r"Студент:\s+Петрова Анна")
        for words in ("Исследование четырехполюсника", "Оценка преподавателя:", "Подпись преподавателя:", "A1", "V2"):
            self.assertIn(words, texts[0])
        whole = "\n".join(texts)
        self.assertLess(whole.index("Таблица 1. Измерения"), whole.index("U2 от I2"))
        self.assertLess(whole.index("U2 от I2"), whole.index("Векторная диаграмма"))
        # The diagram of each test's row and of the newest row under load each way.
        captions = re.findall(r"Векторная диаграмма: (.+?), строка (\d+)", whole)
        self.assertEqual(captions, [("1хх", "1"), ("1кз", "3"), ("2хх", "6"), ("2кз", "8"),
                                    ("Rн = 100 Ом", "5"), ("Rн = 100 Ом", "10")])
        # Each derived table on one page: its title and its last row together.
        for title, last in (("Входные сопротивления", "2кз"), ("Проверка под нагрузкой", "Rн = 100 Ом, обратное")):
            self.assertEqual([last in t for t in texts if title in t], [True], title)
        # Kept when the tab is closed and opened again.
        self.driver.get(self.url)
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script("return window.benchReadyAt !== undefined"))
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#measurements tbody tr")), 10)
        # A new protocol, then the file opened again from the disk.
        self.driver.find_element(By.ID, "newProtocol").click()
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#measurements tbody tr")), 0)
        self.driver.find_element(By.ID, "openProtocol").send_keys(str(target))
        WebDriverWait(self.driver, 5).until(
            lambda d: len(d.find_elements(By.CSS_SELECTOR, "#measurements tbody tr")) == 10)

    def test_rows_deleted_and_notes_kept_across_a_reload(self):
        self.open_page(",")
        d = self.driver
        for u1 in (50, 100, 150):
            self.check_state(dict(state_of(","), u1=u1))
            d.find_element(By.ID, "recordReadings").click()
        d.find_elements(By.CSS_SELECTOR, "#measurements .pick")[1].click()
        d.find_element(By.ID, "deleteRows").click()
        note = d.find_elements(By.CSS_SELECTOR, "#measurements tbody input[type=text]")[1]
        note.send_keys("150 В, «проверка», a,b")
        note.send_keys(Keys.TAB)
        # The note taken, its editor is the same and the focus went on from it.
        self.assertTrue(d.execute_script("return arguments[0].isConnected", note))
        self.assertNotEqual(d.switch_to.active_element.tag_name, "body")
        self.assertIn("«проверка»", d.execute_script("return localStorage.getItem('twoport-protocol')"))
        d.get(self.url)
        WebDriverWait(d, 10).until(lambda d: d.execute_script("return window.benchReadyAt !== undefined"))
        rows = d.execute_script("""return [...document.querySelectorAll('#measurements tbody tr')].map(
            r => [r.cells[1].textContent, r.cells[5].textContent, r.querySelector('input[type=text]').value]);""")
        self.assertEqual(rows, [["1", "50", ""], ["2", "150", "150 В, «проверка», a,b"]])
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#measurements tbody tr")), 2)

    def refused_with(self, refusal, error=""):
        """Recording refused with the model's own text (model-texts, the C++'s)."""
        d = self.driver
        d.find_element(By.ID, "recordReadings").click()
        self.assertEqual(d.find_element(By.ID, "errorBoxText").text,
                         MODEL_TEXTS["refusals"][refusal].replace("%1", error))
        d.execute_script("document.getElementById('errorBox').close()")

    def test_every_refusal_of_recording_in_the_models_words(self):
        self.open_page(",")
        d = self.driver
        self.refused_with("nothing")
        self.check_state(dict(state_of(","), u1=0))
        self.refused_with("zero-voltage")
        self.check_state(dict(state_of(","), u1=100, power=False))
        self.refused_with("source-off")
        self.check_state(dict(state_of(","), u1=100, fields=["abc", None, None, None]))
        self.refused_with("failed", "'abc' is not a valid floating point value.")
        self.assertEqual(self.rows_shown(), 0)
        # Table 1's columns are the model's, the pick column before them.
        self.check_state(dict(state_of(","), u1=100))
        d.find_element(By.ID, "recordReadings").click()
        self.assertEqual(self.table_headers()[0][1:], MODEL_TEXTS["measurementHeader"])
        # A protocol of the most rows a file holds: it does not fit the
        # browser's storage (said), and one row more is refused.
        limit = MODEL_TEXTS["rowLimit"]
        row = self.download_protocol().read_bytes().decode().split("\r\n")[-2]
        full = Path(self.downloads.name) / "full.csv"
        body = "\r\n".join(re.sub(r"^\d+", str(n + 1), row) for n in range(limit))
        full.write_bytes(("n,connection,c0,load,short,voltage,rheostat,power,separator,R1,L1,R,C1,U1,I1,U2,I2,P,note"
                          "\r\n" + body + "\r\n").encode())
        d.find_element(By.ID, "openProtocol").send_keys(str(full))
        WebDriverWait(d, 60).until(lambda d: self.rows_shown() == limit)
        if d.execute_script("return document.getElementById('errorBox').open"):
            self.assertIn("Протокол не сохранён в браузере", d.find_element(By.ID, "errorBoxText").text)
            d.execute_script("document.getElementById('errorBox').close()")
        self.refused_with("full")
        self.assertEqual(self.rows_shown(), limit)

    def test_the_students_calculation_in_a_file_is_kept(self):
        self.open_page(",")
        d = self.driver
        self.record_at(100)
        section = 'calculation,1\r\nresults,check\r\ntolerance,"1 %, 1°"\r\nchecks,2\r\nz 1хх,"94,34",checked\r\n'
        path = Path(self.downloads.name) / "with-calculation.csv"
        path.write_bytes(self.download_protocol().read_bytes() + section.encode())
        d.find_element(By.ID, "openProtocol").send_keys(str(path))
        WebDriverWait(d, 5).until(lambda d: self.rows_shown() == 1)
        # A row recorded goes before the section; the store and the saved file keep it whole.
        self.record_at(120)
        stored = d.execute_script("return localStorage.getItem('twoport-protocol')")
        self.assertTrue(stored.endswith("\r\n" + section), stored[-300:])
        self.assertEqual(stored.encode(), self.download_protocol().read_bytes())
        self.assertEqual(self.stored_rows(), 2)
        d.get(self.url)
        WebDriverWait(d, 10).until(lambda d: d.execute_script("return window.benchReadyAt !== undefined"))
        self.assertEqual(self.rows_shown(), 2)
        self.assertTrue(self.download_protocol().read_bytes().endswith(section.encode()))

    # The default bench's rows (record_the_exercise), each reference worked
    # out by hand from them: z = U1/I1, cos φ = P/(U1·I1), R = P/I1²,
    # Z1хх/Z2хх from 94,34∠41,69° and 56,5∠−38,76°.
    CALCULATION = [  # cell, text typed, mark
        ("z 1хх", "94,3 Ом", "верно"),        # 100/1,06 = 94,34
        ("cos φ 1хх", "0,7467", "верно"),     # 79,15/106
        ("φ 1хх", "43", "неверно"),           # 41,69°
        ("характер 1хх", "C", "неверно"),     # inductive
        ("z 1кз", "59.9", "верно"),           # 100/1,67 = 59,88, with the point
        ("R 1кз", "45", "неверно"),           # 120,9/1,67² = 43,35
        ("характер 2хх", "C", "верно"),
        ("Z1хх/Z2хх", "1,67∠80,45°", "верно"),
    ]
    CALCULATION_SAID = ("Проверка 1: расчёт: 5 из 73 верно; неверно: φ 1хх, характер 1хх, R 1кз; "
                        "не заполнено: 65")

    def open_results_variant(self, results):
        """A variant of the default bench's values under a results policy."""
        lines = self.VARIANT[:6] + ["R1 = 26", "L1 = 0.2", "R = 44", "C1 = 90", f"results = {results}"]
        self.open_variant(self.write_variant(f"{results}.twoport-variant", lines))
        WebDriverWait(self.driver, 5).until(
            lambda d: d.find_element(By.ID, "headerStudent").get_attribute("value") == "Иванов Иван")

    def cell_editor(self, name):
        return self.driver.find_element(By.CSS_SELECTOR, f'input.calculation[data-cell="{name}"]')

    def type_into(self, name, text, *then):
        editor = self.cell_editor(name)
        editor.send_keys(Keys.CONTROL, "a")
        editor.send_keys(text, *(then or (Keys.TAB,)))
        # The tables follow a moment after the focus moved on.
        self.driver.execute_async_script("setTimeout(arguments[0], 0)")

    def cells_shown(self):
        """Each filled editor: its text, and what is said beside it (a mark or a refusal)."""
        return self.driver.execute_script("""
            const shown = {};
            for (const input of document.querySelectorAll('input.calculation')) {
              const td = input.closest('td');
              const said = [...td.querySelectorAll('.mark, .refusal')].map(s => s.textContent).join(' ');
              if (input.value || said) shown[input.dataset.cell] = [input.value, said];
            }
            return shown;""")

    def test_the_students_calculation_is_typed_checked_kept_undone_saved_and_printed(self):
        self.open_page(",")
        d = self.driver
        self.open_results_variant("check")
        self.record_the_exercise()
        # Every derived cell an editor, empty; the columns from the element
        # values left out, the chart's curves too.
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "input.calculation")), 73)
        self.assertEqual(self.cells_shown(), {})
        self.assertEqual(self.table_headers()[3:5], [["Величина", "По опытам", "По опытам, Re + jIm", "Разница"],
                                                     ["Величина", "По опытам"]])
        WebDriverWait(d, 5).until(lambda d: d.execute_script(
            "return document.querySelectorAll('#loadSvg .measured').length") == 6)
        self.assertEqual(d.find_elements(By.CSS_SELECTOR, "#loadSvg polyline"), [])
        self.assertIn("расчёт — часть работы студента", d.find_element(By.ID, "loadSvg").text)
        for name, text, _ in self.CALCULATION:
            self.type_into(name, text)
        # A text that is no value of its cell stays in place, said with an example of the cell's form.
        self.type_into("z 2хх", "56,5 См")
        refusal = self.cells_shown()["z 2хх"]
        self.assertEqual(refusal[0], "56,5 См")
        self.assertEqual(refusal[1], "Ячейка «z 2хх»: «56,5 См» не принято: единица «См» не подходит: здесь Ом; "
                                     "пример: 77,25 Ом")
        self.assertEqual(self.cell_editor("z 2хх").get_attribute("aria-invalid"), "true")
        self.assertEqual(d.find_element(By.ID, "protocolStatus").text, refusal[1])
        # No mark before a check; Ctrl+Enter takes the text being typed and checks.
        self.assertEqual({n: v for n, (v, said) in self.cells_shown().items() if said and n != "z 2хх"}, {})
        self.type_into("R 2кз", "28,75", Keys.CONTROL, Keys.ENTER)
        WebDriverWait(d, 5).until(lambda d: d.find_element(By.ID, "protocolStatus").text.startswith("Проверка 1"))
        expected = {name: [text, mark] for name, text, mark in self.CALCULATION}
        expected["R 2кз"] = ["28,75", "верно"]  # 222,2/2,78² = 28,75
        expected["z 2хх"] = refusal
        self.assertEqual(self.cells_shown(), expected)
        self.assertEqual(d.find_element(By.ID, "protocolStatus").text,
                         self.CALCULATION_SAID.replace("5 из", "6 из").replace("65", "64"))
        self.assertEqual(d.find_element(By.ID, "calculationNote").text, "Расчёт студента; проверок: 1.")
        # The marks are said to a screen reader with the editor.
        editor = self.cell_editor("φ 1хх")
        said = [d.find_element(By.ID, i).text for i in editor.get_attribute("aria-describedby").split()]
        self.assertEqual((editor.get_attribute("aria-label"), said), ("φ 1хх", ["неверно"]))
        self.check_axe("ru, the student's calculation checked")
        # Kept across a reload; the refused text was never the protocol's.
        d.get(self.url)
        WebDriverWait(d, 10).until(lambda d: d.execute_script("return window.benchReadyAt !== undefined"))
        del expected["z 2хх"]
        self.assertEqual(self.cells_shown(), expected)
        # A text changed is no longer the one checked; undone, it is again, with its mark.
        self.type_into("φ 1хх", "41,7")
        self.assertEqual(self.cells_shown()["φ 1хх"], ["41,7", ""])
        self.assertEqual(d.find_element(By.ID, "undo").get_attribute("title"), "Отменить: расчёт: φ 1хх")
        d.find_element(By.ID, "undo").click()
        self.assertEqual(self.cells_shown(), expected)
        d.find_element(By.ID, "redo").click()
        self.assertEqual(self.cells_shown()["φ 1хх"], ["41,7", ""])
        d.find_element(By.ID, "undo").click()
        # The saved file's section, read by the teacher's check: the same marks and counts.
        target = self.download_protocol()
        verify = subprocess.run([ARGS.readings, "--format", "json", "--verify", str(target)],
                                capture_output=True, text=True, check=True)
        calculation = json.loads(verify.stdout)["files"][0]["calculation"]
        self.assertEqual((calculation["results"], calculation["checks"], calculation["right"], calculation["wrong"],
                          calculation["empty"]), ("check", 1, 6, 3, 64))
        marks = {"right": "верно", "wrong": "неверно"}
        self.assertEqual({c["name"]: [c["text"], marks[c["mark"]]] for c in calculation["cells"] if c["text"]},
                         expected)
        text = subprocess.run([ARGS.readings, "--verify", str(target)], capture_output=True, text=True).stdout
        self.assertIn("расчёт: 6 из 73 верно; неверно: φ 1хх, характер 1хх, R 1кз; не заполнено: 64", text)
        # The printed report: the texts with their marks, and the count of checks.
        report = Path(self.downloads.name) / "calculation.pdf"
        report.write_bytes(base64.b64decode(d.print_page()))
        printed = subprocess.run(["pdftotext", "-layout", str(report), "-"], capture_output=True, text=True,
                                 check=True).stdout
        for words in ("94,3 Ом — верно", "43 — неверно", "1,67∠80,45° — верно", "Расчёт студента; проверок: 1."):
            self.assertIn(words, printed)
        self.assertNotIn("Проверить", printed)
        # A damaged section opens the rows and what reads of it, and says which line is wrong.
        lines = target.read_bytes().decode().split("\r\n")
        bad = lines.index("checks,1")
        lines[bad] = "checks,x"
        damaged = Path(self.downloads.name) / "damaged.csv"
        damaged.write_bytes("\r\n".join(lines).encode())
        d.find_element(By.ID, "openProtocol").send_keys(str(damaged))
        WebDriverWait(d, 5).until(lambda d: d.find_element(By.ID, "protocolStatus").text.startswith("damaged.csv"))
        self.assertEqual(d.find_element(By.ID, "protocolStatus").text,
                         f"damaged.csv: Раздел расчёта в файле повреждён (строка {bad + 1}: ожидалось число проверок, "
                         "найдено «x»): строки протокола открыты, из расчёта взято то, что читается.")
        self.assertEqual(self.rows_shown(), 10)
        self.assertEqual(self.cells_shown()["z 1хх"], ["94,3 Ом", "верно"])

    def test_under_hidden_results_nothing_is_marked_and_a_phone_fills_the_cells(self):
        d = self.driver
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                          {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        try:
            self.open_page(",")
            self.open_results_variant("hidden")
            self.record_the_exercise()
            check = d.find_element(By.ID, "checkCalculation")
            self.assertTrue(check.is_displayed())
            self.assertFalse(check.is_enabled())
            self.assertTrue(d.find_element(By.ID, "calculationHidden").is_displayed())
            for name, text, _ in self.CALCULATION[:4]:
                self.type_into(name, text)
            self.type_into("z 1кз", "59,9", Keys.CONTROL, Keys.ENTER)
            # No mark, no count of checks: the teacher's check marks them.
            self.assertEqual(self.cells_shown(), {name: [text, ""] for name, text, _ in self.CALCULATION[:4]}
                             | {"z 1кз": ["59,9", ""]})
            self.assertFalse(d.find_element(By.ID, "protocolStatus").text.startswith("Проверка"))
            # The editors in reach on the phone, and nothing runs off the screen.
            got = d.execute_script("""
                const editor = document.querySelector('input.calculation[data-cell="X 2кз"]');
                editor.scrollIntoView({block: 'center', inline: 'center'});
                const r = editor.getBoundingClientRect();
                return {scrollWidth: document.documentElement.scrollWidth, left: r.left, right: r.right};""")
            self.assertLessEqual(got["scrollWidth"], 390)
            self.assertGreaterEqual(got["left"], 0)
            self.assertLessEqual(got["right"], 390)
            self.type_into("X 2кз", "-21,6")
            self.check_axe("ru, 390 px, the student's calculation under hidden")
            calculation = json.loads(subprocess.run(
                [ARGS.readings, "--format", "json", "--verify", str(self.download_protocol())],
                capture_output=True, text=True, check=True).stdout)["files"][0]["calculation"]
            self.assertEqual((calculation["results"], calculation["checks"], calculation["right"],
                              calculation["wrong"], calculation["empty"]), ("hidden", 0, 4, 2, 67))
            report = Path(self.downloads.name) / "hidden.pdf"
            report.write_bytes(base64.b64decode(d.print_page()))
            printed = subprocess.run(["pdftotext", "-layout", str(report), "-"], capture_output=True, text=True,
                                     check=True).stdout
            self.assertIn("94,3 Ом", printed)
            self.assertNotIn("верно", printed)
            self.assertNotIn("Расчёт студента; проверок", printed)
        finally:
            d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_a_file_the_page_cannot_read_is_named_with_its_line(self):
        self.open_page(",")
        bad = Path(self.downloads.name) / "bad.csv"
        header = "n,connection,c0,load,short,voltage,rheostat,power,separator,R1,L1,R,C1,U1,I1,U2,I2,P,note"
        bad.write_bytes((header + "\r\n1,sideways,0,0,0,100,100,1,\",\",26,\"0,2\",44,90,100,\"1,06\",\"46,77\",0,"
                         "\"79,15\",<b>x</b>\r\n").encode())
        self.driver.find_element(By.ID, "openProtocol").send_keys(str(bad))
        WebDriverWait(self.driver, 5).until(lambda d: d.execute_script("return document.getElementById('errorBox').open"))
        self.assertEqual(self.driver.find_element(By.ID, "errorBoxText").text,
                         "bad.csv: строка 2, столбец 2 (connection): ожидалось direct или reverse, найдено «sideways»")
        self.driver.execute_script("document.getElementById('errorBox').close()")
        # A note with markup in a good file stays text.
        bad.write_bytes((header + "\r\n1,direct,0,0,0,100,100,1,\",\",26,\"0,2\",44,90,100,\"1,06\",\"46,77\",0,"
                         "\"79,15\",<b>x</b><img src=x onerror=alert(1)>\r\n").encode())
        self.driver.find_element(By.ID, "openProtocol").send_keys(str(bad))
        WebDriverWait(self.driver, 5).until(
            lambda d: len(d.find_elements(By.CSS_SELECTOR, "#measurements tbody tr")) == 1)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#tables b, #tables img"), [])
        note = self.driver.find_element(By.CSS_SELECTOR, "#measurements tbody input[type=text]")
        self.assertEqual(note.get_attribute("value"), "<b>x</b><img src=x onerror=alert(1)>")

    def assert_rows_are_the_benchs(self, path, rows):
        """twoport-readings --verify finds every row the bench's own; a
        protocol short of the four tests is not accepted, and says so."""
        verify = subprocess.run([ARGS.readings, "--verify", str(path)], capture_output=True, text=True)
        self.assertIn(verify.returncode, (0, 3), verify.stdout + verify.stderr)
        self.assertIn("Итог: все строки (%d) — показания стенда" % rows, verify.stdout)
        if verify.returncode == 3:
            self.assertIn("не принят: нет опыта", verify.stdout)

    def download_protocol(self):
        for old in Path(self.downloads.name).glob("*.csv"):
            old.unlink()
        self.driver.find_element(By.ID, "saveProtocol").click()
        target = Path(self.downloads.name) / "protocol.csv"
        WebDriverWait(self.driver, 10).until(lambda d: target.exists() and target.stat().st_size > 0)
        return target

    def header_shown(self):
        return [self.driver.find_element(By.ID, i).get_attribute("value")
                for i in ("headerStudent", "headerGroup", "headerVariant", "headerDate")]

    def test_protocol_header_is_edited_saved_and_opened_again(self):
        self.open_page(",")
        d = self.driver
        for field, text in (("headerStudent", "Петрова Анна"), ("headerGroup", "ЭТ-21"), ("headerVariant", "7"),
                            ("headerDate", "2024-05-14")):
            d.find_element(By.ID, field).send_keys(text, Keys.TAB)
        self.check_state(dict(state_of(","), u1=100, load=True))
        d.find_element(By.ID, "recordReadings").click()
        target = self.download_protocol()
        lines = target.read_bytes().decode().split("\r\n")
        self.assertEqual(lines[:5], ["student,Петрова Анна", "group,ЭТ-21", "variant,7", "date,2024-05-14",
                                     "n,connection,c0,load,short,voltage,rheostat,power,separator,R1,L1,R,C1,U1,I1,U2,I2,P,note"])
        self.assert_rows_are_the_benchs(target, 1)
        # Kept across a reload, and read from the file into a fresh page.
        d.get(self.url)
        WebDriverWait(d, 10).until(lambda d: d.execute_script("return window.benchReadyAt !== undefined"))
        self.assertEqual(self.header_shown(), ["Петрова Анна", "ЭТ-21", "7", "2024-05-14"])
        self.open_page(",")
        self.assertEqual(self.header_shown(), ["", "", "", ""])
        d.find_element(By.ID, "openProtocol").send_keys(str(target))
        WebDriverWait(d, 5).until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#measurements tbody tr")) == 1)
        self.assertEqual(self.header_shown(), ["Петрова Анна", "ЭТ-21", "7", "2024-05-14"])

    def write_variant(self, name, lines):
        path = Path(self.downloads.name) / name
        path.write_bytes(("\n".join(lines) + "\n").encode())
        return path

    VARIANT = ["twoport-variant 1", "# Вариант стенда", "student = Иванов Иван", "group = ЭТ-22", "variant = 12",
               "seed = 2024", "R1 = 54", "L1 = 0.3", "R = 86", "C1 = 200"]

    def open_variant(self, path):
        self.driver.find_element(By.ID, "openVariant").send_keys(str(path))

    def table_headers(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#tables table')].map(t => [...t.tHead.rows[0].cells].map(c => c.textContent));")

    def test_a_variant_fills_the_fields_and_the_header(self):
        self.open_page(",")
        d = self.driver
        self.open_variant(self.write_variant("ivanov.twoport-variant", self.VARIANT + ["values = shown"]))
        WebDriverWait(d, 5).until(lambda d: d.find_element(By.ID, "r1in").get_attribute("value") == "54")
        self.assertEqual([d.find_element(By.ID, i).get_attribute("value") for i in ("r1in", "l1in", "rin", "c1in")],
                         ["54", "0,3", "86", "200"])
        student, group, variant, date = self.header_shown()
        self.assertEqual([student, group, variant], ["Иванов Иван", "ЭТ-22", "12"])
        self.assertRegex(date, r"^\d{4}-\d{2}-\d{2}$")
        self.assertFalse(d.find_element(By.ID, "r1in").get_attribute("readonly"))
        labels, _ = expected(dict(state_of(","), u1=100, load=True, fields=["54", "0,3", "86", "200"]))
        d.execute_script("document.getElementById('hhcheck').click();")
        for _ in range(100):
            d.execute_script("document.getElementById('U1track').dispatchEvent("
                             "new KeyboardEvent('keydown', {key: 'ArrowDown', bubbles: true}))")
        d.find_element(By.ID, "Button1").click()
        self.assertEqual([d.find_element(By.ID, i).text for i in READING_IDS], labels)
        d.find_element(By.ID, "recordReadings").click()
        headers = self.table_headers()
        self.assertIn("R1, Ом", headers[0])
        # Table 2's check under it, with its own columns.
        self.assertEqual(headers[2], ["Проверка", "Z1хх/Z2хх", "Z1кз/Z2кз", "Разница"])
        self.assertEqual(len(headers[3]), 6)  # the coefficients beside the exact ones
        self.assertEqual(len(headers[4]), 4)

    def test_a_hidden_variant_computes_with_values_it_does_not_show(self):
        self.open_page(",")
        d = self.driver
        self.open_variant(self.write_variant("hidden.twoport-variant", self.VARIANT + ["values = hidden"]))
        WebDriverWait(d, 5).until(lambda d: d.find_element(By.ID, "r1in").get_attribute("readonly"))
        fields = ("r1in", "l1in", "rin", "c1in")
        self.assertEqual([d.find_element(By.ID, i).get_attribute("value") for i in fields], ["скрыто"] * 4)
        self.assertTrue(all(d.find_element(By.ID, i).get_attribute("readonly") for i in fields))
        self.assertIn("Значение скрыто", d.find_element(By.ID, "r1in-desc").get_attribute("textContent"))
        self.assertEqual(self.header_shown()[:3], ["Иванов Иван", "ЭТ-22", "12"])
        # Typing changes nothing; the readings are those of the variant's values.
        d.find_element(By.ID, "r1in").send_keys("999")
        labels, _ = expected(dict(state_of(","), u1=100, load=True, fields=["54", "0,3", "86", "200"]))
        d.execute_script("document.getElementById('hhcheck').click();")
        for _ in range(100):
            d.execute_script("document.getElementById('U1track').dispatchEvent("
                             "new KeyboardEvent('keydown', {key: 'ArrowDown', bubbles: true}))")
        d.find_element(By.ID, "Button1").click()
        self.assertEqual([d.find_element(By.ID, i).text for i in READING_IDS], labels)
        d.find_element(By.ID, "recordReadings").click()
        # No element values and nothing computed from them in the tables.
        headers = self.table_headers()
        for title in ("R1, Ом", "L1, Гн", "R, Ом", "C1, мкФ"):
            self.assertNotIn(title, headers[0])
        self.assertEqual(len(headers[3]), 4)
        self.assertEqual(headers[4], ["Величина", "По опытам"])
        tables = d.find_element(By.ID, "tables").text
        self.assertNotIn("0,3", tables.split())
        # The saved protocol is still a whole one, the values in its rows.
        self.assert_rows_are_the_benchs(self.download_protocol(), 1)
        # Still hidden after a reload, in either separator.
        d.get(self.url)
        WebDriverWait(d, 10).until(lambda d: d.execute_script("return window.benchReadyAt !== undefined"))
        self.assertEqual([d.find_element(By.ID, i).get_attribute("value") for i in fields], ["скрыто"] * 4)
        self.assertEqual(len(self.table_headers()[4]), 2)
        Select(d.find_element(By.ID, "separator")).select_by_value(".")
        # The state set as a student would; the hidden fields keep the variant's values.
        got = self.run_state(dict(state_of("."), u1=100, load=True))
        labels, _ = expected(dict(state_of("."), u1=100, load=True, fields=["54", "0.3", "86", "200"]))
        self.assertEqual(got["labels"], labels)
        # A shown variant opened after it gives the fields back.
        self.open_variant(self.write_variant("shown.twoport-variant", self.VARIANT))
        WebDriverWait(d, 5).until(lambda d: not d.find_element(By.ID, "r1in").get_attribute("readonly"))
        self.assertEqual(d.find_element(By.ID, "l1in").get_attribute("value"), "0.3")

    def test_a_variant_over_rows_of_other_values_asks_first(self):
        self.open_page(",")
        d = self.driver
        self.record_at(100)
        path = self.write_variant("other.twoport-variant", self.VARIANT)
        question = lambda: d.execute_script("return document.getElementById('question').open")
        answer = lambda key: d.execute_script(
            "document.querySelector('#questionButtons button[value=\"' + arguments[0] + '\"]').click()", key)
        # Cancelled: nothing changes.
        self.open_variant(path)
        WebDriverWait(d, 5).until(lambda d: question())
        self.assertEqual(d.find_element(By.ID, "questionText").text,
                         "В протоколе есть строки, записанные при других параметрах элементов: 1.")
        self.assertEqual([b.text for b in d.find_elements(By.CSS_SELECTOR, "#questionButtons button")],
                         ["Новый протокол", "Оставить строки", "Отмена"])
        self.check_axe("the variant's question")
        answer("cancel")
        self.assertEqual((d.find_element(By.ID, "r1in").get_attribute("value"), self.rows_shown()), ("26", 1))
        self.assertEqual(self.header_shown(), ["", "", "", ""])
        # The rows kept: the fields and the header take the variant's.
        self.open_variant(path)
        WebDriverWait(d, 5).until(lambda d: question())
        answer("keep")
        WebDriverWait(d, 5).until(lambda d: d.find_element(By.ID, "r1in").get_attribute("value") == "54")
        self.assertEqual((self.rows_shown(), self.header_shown()[0]), (1, "Иванов Иван"))
        # A new protocol for the variant, undone with Ctrl+Z.
        self.check_state(dict(state_of(","), u1=100, fields=["26", "0,2", "44", "90"]))
        d.find_element(By.ID, "recordReadings").click()
        self.open_variant(path)
        WebDriverWait(d, 5).until(lambda d: question())
        self.assertEqual(d.find_element(By.ID, "questionText").text,
                         "В протоколе есть строки, записанные при других параметрах элементов: 1, 2.")
        answer("new")
        WebDriverWait(d, 5).until(lambda d: self.rows_shown() == 0)
        d.find_element(By.ID, "undo").click()
        self.assertEqual(self.rows_shown(), 2)

    def test_a_changed_separator_converts_the_fields_and_the_tables(self):
        self.open_page(",")
        d = self.driver
        fields = ("r1in", "l1in", "rin", "c1in")
        self.check_state(dict(state_of(","), u1=100, fields=[None, "0,25", None, None]))
        d.find_element(By.ID, "recordReadings").click()
        Select(d.find_element(By.ID, "separator")).select_by_value(".")
        self.assertEqual([d.find_element(By.ID, i).get_attribute("value") for i in fields], ["26", "0.25", "44", "90"])
        # The next press reads them, as the command line does under ".".
        d.find_element(By.ID, "Button1").click()
        labels, _ = expected(dict(state_of("."), u1=100, fields=["26", "0.25", "44", "90"]))
        self.assertEqual([d.find_element(By.ID, i).text for i in READING_IDS], labels)
        self.assertFalse(d.execute_script("return document.getElementById('errorBox').open"))
        # Table 1 shows the row recorded under "," in the separator now in force.
        self.assertEqual(d.execute_script(
            "return document.querySelector('#measurements tbody tr').cells[12].textContent"), "0.25")
        Select(d.find_element(By.ID, "separator")).select_by_value(",")
        self.assertEqual(d.find_element(By.ID, "l1in").get_attribute("value"), "0,25")

    def test_in_english_the_page_says_nothing_in_russian(self):
        self.open_page(".", "en")
        d = self.driver
        self.record_the_exercise_in(".")
        d.find_element(By.ID, "deleteRows").click()  # nothing picked: no change, no box
        russian = russian_texts(d, "document.body")
        # The two lists name themselves in both languages; the chart's axis is
        # the desktop's "Rн" in English too.
        self.assertEqual(sorted(set(russian)), ["Rн, Ω", "Разделитель / Separator", "Русский", "Язык / Language"])

    def record_the_exercise_in(self, separator):
        for reverse in (False, True):
            for switches in (dict(), dict(c0=True), dict(load=True, short=True), dict(load=True)):
                state = dict(state_of(separator), u1=100, reverse=reverse, **switches)
                self.check_state(state)
                self.driver.find_element(By.ID, "recordReadings").click()

    def test_a_bad_variant_file_is_named_with_its_line(self):
        self.open_page(",")
        d = self.driver
        cases = [
            ("comma.twoport-variant", self.VARIANT[:7] + ["L1 = 0,3"] + self.VARIANT[8:],
             "comma.twoport-variant: строка 8: ожидалось значение L1 по правилам стенда с точкой, найдено «0,3» "
             "(в файле варианта десятичный разделитель — точка)"),
            ("newer.twoport-variant", ["twoport-variant 2"] + self.VARIANT[1:],
             "newer.twoport-variant: строка 1: файл варианта версии 2, а программа читает версии до 1; "
             "нужна более новая программа."),
        ]
        for name, lines, box in cases:
            with self.subTest(name=name):
                self.open_variant(self.write_variant(name, lines))
                WebDriverWait(d, 5).until(lambda d: d.execute_script("return document.getElementById('errorBox').open"))
                self.assertEqual(d.find_element(By.ID, "errorBoxText").text, box)
                d.execute_script("document.getElementById('errorBox').close()")
                # Nothing changed.
                self.assertEqual([d.find_element(By.ID, i).get_attribute("value") for i in ("r1in", "l1in")],
                                 ["26", "0,2"])
                self.assertEqual(self.header_shown(), ["", "", "", ""])

    def test_keyboard_alone_runs_the_open_circuit_test(self):
        self.open_page(",")
        d = self.driver
        active = lambda: d.switch_to.active_element.get_attribute("id")
        self.assertEqual(active(), "kzcheck")
        order = []
        for _ in range(11):
            d.switch_to.active_element.send_keys(Keys.TAB)
            order.append(active())
        self.assertEqual(order, ["hhcheck", "obratnoecheck", "U1track", "rntrack", "r1in", "l1in", "rin", "c1in",
                                 "c0check", "Button1", "Button2"])
        # Back to the voltage slider, 100 V with Page Down, ON with Space.
        for _ in range(8):
            d.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
        self.assertEqual(active(), "U1track")
        for _ in range(50):
            d.switch_to.active_element.send_keys(Keys.PAGE_DOWN)
        self.assertEqual(d.find_element(By.ID, "U1track").get_attribute("aria-valuenow"), "100")
        for _ in range(7):
            d.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(active(), "Button1")
        d.switch_to.active_element.send_keys(Keys.SPACE)
        labels, _ = expected(dict(state_of(","), u1=100))
        self.assertEqual([d.find_element(By.ID, i).text for i in READING_IDS], labels)
        d.switch_to.active_element.send_keys(Keys.CONTROL, "r")
        # C0 on with Space, recorded again.
        d.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
        self.assertEqual(active(), "c0check")
        d.switch_to.active_element.send_keys(Keys.SPACE)
        labels, _ = expected(dict(state_of(","), u1=100, c0=True))
        self.assertEqual([d.find_element(By.ID, i).text for i in READING_IDS], labels)
        d.switch_to.active_element.send_keys(Keys.CONTROL, "r")
        rows = d.find_elements(By.CSS_SELECTOR, "#measurements tbody tr")
        self.assertEqual(len(rows), 2)
        spoken = d.find_element(By.ID, "readingsSpoken").get_attribute("textContent")
        self.assertEqual(spoken, "; ".join(f"{n}: {t}" for n, t in zip(["U1, В", "I1, А", "U2, В", "I2, А", "P, Вт"], labels)))

    def test_axe_finds_no_violation(self):
        for language in ("ru", "en"):
            self.open_page(",", language)
            self.record_the_exercise()
            self.driver.execute_script(Path(ARGS.axe).read_text())
            check = ("axe.run(document).then(r => arguments[0](r.violations.map("
                     "v => [v.id, v.help, v.nodes.map(n => n.target.join(' '))])))")
            self.assertEqual(self.driver.execute_async_script(check), [], language)
            # And with the error box open over the bench.
            self.driver.execute_script("document.getElementById('c1in').value = '0';"
                                       "document.getElementById('Button1').click();")
            self.assertTrue(self.driver.execute_script("return document.getElementById('errorBox').open"))
            self.assertEqual(self.driver.execute_async_script(check), [], language)
            # Closed again over the stale readings, the topographic diagram shown.
            self.driver.execute_script("document.getElementById('errorBox').close()")
            self.assertTrue(self.driver.execute_script(
                "return document.getElementById('readings').classList.contains('stale')"))
            self.assertEqual(self.driver.execute_async_script(check), [], language)

    def rows_shown(self):
        """The rows of table 1 (a long one holds those in sight alone)."""
        return self.driver.execute_script(
            "const t = document.getElementById('measurements'); return t ? t.getAttribute('aria-rowcount') - 1 : -1")

    def record_at(self, u1):
        self.check_state(dict(state_of(","), u1=u1))
        self.driver.find_element(By.ID, "recordReadings").click()

    def stored_rows(self):
        text = self.driver.execute_script("return localStorage.getItem('twoport-protocol') || ''")
        return sum(1 for line in text.split("\r\n") if re.match(r"^\d+,", line))

    def test_a_second_tab_shows_the_protocol_and_takes_it_over_only_when_asked(self):
        self.open_page(",")
        d = self.driver
        first = d.current_window_handle
        for u1 in (50, 100):
            self.record_at(u1)
        d.switch_to.new_window("tab")
        second = d.current_window_handle
        try:
            d.get(self.url)
            WebDriverWait(d, 10).until(lambda d: d.execute_script("return window.benchReadyAt !== undefined"))
            notice = d.find_element(By.ID, "noticeText").text
            self.assertIn("Протокол открыт в другой вкладке", notice)
            self.check_axe("the second tab's notice")
            self.assertEqual(self.rows_shown(), 2)
            # Recording here is refused and writes nothing over the first tab's rows.
            self.record_at(150)
            self.assertEqual(d.find_element(By.ID, "errorBoxText").text,
                             "Протокол открыт в другой вкладке: «Записать показания» работает там.")
            d.execute_script("document.getElementById('errorBox').close()")
            d.find_element(By.ID, "newProtocol").click()
            d.execute_script("document.getElementById('errorBox').close()")
            self.assertEqual((self.rows_shown(), self.stored_rows()), (2, 2))
            # The first tab records on; the second sees the row.
            d.switch_to.window(first)
            self.record_at(120)
            d.switch_to.window(second)
            WebDriverWait(d, 5).until(lambda d: self.rows_shown() == 3)
            # Taken over: the second tab records, the first one stops and says so.
            d.find_element(By.ID, "takeOver").click()
            WebDriverWait(d, 5).until(lambda d: not d.find_element(By.ID, "notice").is_displayed())
            self.record_at(150)
            self.assertEqual((self.rows_shown(), self.stored_rows()), (4, 4))
            d.switch_to.window(first)
            WebDriverWait(d, 5).until(lambda d: d.find_element(By.ID, "notice").is_displayed())
            self.assertIn("Протокол взят в другую вкладку", d.find_element(By.ID, "noticeText").text)
            self.record_at(60)
            d.execute_script("document.getElementById('errorBox').close()")
            self.assertEqual(self.stored_rows(), 4)
        finally:
            d.switch_to.window(second)
            d.close()
            d.switch_to.window(first)

    def test_a_full_storage_is_said_at_once_and_the_rows_saved_as_a_file(self):
        self.open_page(",")
        d = self.driver
        self.record_at(50)
        # Fill the browser's storage for the page to the last byte it takes.
        d.execute_script("""
            let chunk = 'x'.repeat(1 << 20), n = 0;
            while (chunk.length > 0) {
              try { localStorage.setItem('filler' + n++, chunk); } catch { chunk = chunk.slice(chunk.length / 2 | 0); }
              if (chunk.length < 16) break;
            }""")
        try:
            self.record_at(100)
            self.assertTrue(d.execute_script("return document.getElementById('errorBox').open"))
            self.assertEqual(d.find_element(By.ID, "errorBoxText").text,
                             "Протокол не сохранён в браузере: хранилище браузера переполнено (QuotaExceededError). "
                             "Строки остались на странице; сохраните протокол в файл, чтобы их не потерять.")
            self.assertEqual(d.switch_to.active_element.get_attribute("id"), "errorBoxSave")
            self.assertEqual(self.rows_shown(), 2)
            self.check_axe("the refused store's box")
            for old in Path(self.downloads.name).glob("*.csv"):
                old.unlink()
            d.switch_to.active_element.send_keys(Keys.ENTER)
            target = Path(self.downloads.name) / "protocol.csv"
            WebDriverWait(d, 10).until(lambda d: target.exists() and target.stat().st_size > 0)
            self.assert_rows_are_the_benchs(target, 2)
            # The notice stays over the page while the store fails.
            self.assertIn("хранилище браузера переполнено", d.find_element(By.ID, "noticeText").text)
        finally:
            d.execute_script("for (const k of Object.keys(localStorage)) if (k.startsWith('filler')) localStorage.removeItem(k);")
        # Room again: the next change is stored and the notice goes.
        self.record_at(150)
        self.assertEqual(self.stored_rows(), 3)
        self.assertFalse(d.find_element(By.ID, "notice").is_displayed())

    def shown_protocol(self):
        return self.driver.execute_script("""
            const $ = (id) => document.getElementById(id);
            return {rows: [...document.querySelectorAll('#measurements tbody tr')].map(
                      r => [r.cells[5].textContent, r.querySelector('input[type=text]').value]),
                    student: $('headerStudent').value, sign: $('sign1').value};""")

    def test_undo_and_redo_of_each_action(self):
        self.open_page(",")
        d = self.driver
        body = d.find_element(By.TAG_NAME, "body")
        undo = lambda: ActionChains(d).key_down(Keys.CONTROL).send_keys("z").key_up(Keys.CONTROL).perform()
        redo = lambda: ActionChains(d).key_down(Keys.CONTROL).key_down(Keys.SHIFT).send_keys("z").key_up(
            Keys.SHIFT).key_up(Keys.CONTROL).perform()
        for u1 in (50, 100, 150):
            self.record_at(u1)
        empty = {"rows": [], "student": "", "sign": ""}
        three = dict(empty, rows=[["50", ""], ["100", ""], ["150", ""]])
        steps = []  # (what the step does, the protocol shown after it)
        steps.append(three)

        def after(action, expected):
            action()
            d.find_element(By.ID, "kzcheck").click()  # the focus off any text field
            self.assertEqual(self.shown_protocol(), expected)
            steps.append(expected)

        after(lambda: (d.find_elements(By.CSS_SELECTOR, "#measurements .pick")[1].click(),
                       d.find_element(By.ID, "deleteRows").click()),
              dict(three, rows=[["50", ""], ["150", ""]]))
        self.assertEqual(d.find_element(By.ID, "protocolStatus").text, "Удалить строки: сделано. Ctrl+Z отменит")
        after(lambda: d.find_elements(By.CSS_SELECTOR, "#measurements tbody input[type=text]")[0].send_keys(
                  "первая", Keys.TAB),
              dict(steps[-1], rows=[["50", "первая"], ["150", ""]]))
        after(lambda: d.find_element(By.ID, "headerStudent").send_keys("Петрова Анна", Keys.TAB),
              dict(steps[-1], student="Петрова Анна"))
        after(lambda: Select(d.find_element(By.ID, "sign1")).select_by_value("capacitive"),
              dict(steps[-1], sign="capacitive"))
        after(lambda: d.find_element(By.ID, "newProtocol").click(), dict(steps[-1], rows=[], sign=""))
        # Back step by step to the three rows recorded, then each one forth again.
        for expected in reversed(steps[:-1]):
            undo()
            self.assertEqual(self.shown_protocol(), expected)
        for expected in steps[1:]:
            redo()
            self.assertEqual(self.shown_protocol(), expected)
        # Recording undone and redone; the store follows every step.
        for _ in range(5):
            undo()
        self.assertEqual(self.stored_rows(), 3)
        undo()
        self.assertEqual(self.shown_protocol()["rows"], [["50", ""], ["100", ""]])
        self.assertEqual(self.stored_rows(), 2)
        self.assertEqual(d.find_element(By.ID, "undo").get_attribute("title"), "Отменить: запись показаний")
        redo()
        self.assertEqual(self.shown_protocol(), three)
        # Ctrl+Z in a text field undoes the typing, not the protocol.
        note = d.find_elements(By.CSS_SELECTOR, "#measurements tbody input[type=text]")[0]
        note.send_keys("abc")
        ActionChains(d).key_down(Keys.CONTROL).send_keys("z").key_up(Keys.CONTROL).perform()
        self.assertEqual(self.rows_shown(), 3)
        del body

    def test_a_phone_sees_the_whole_bench_and_nothing_panned(self):
        d = self.driver
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                          {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        try:
            self.open_page(",")
            for u1 in (50, 100):
                self.record_at(u1)
            d.get(self.url)
            WebDriverWait(d, 10).until(lambda d: d.execute_script("return window.benchReadyAt !== undefined"))
            got = d.execute_script("""
                const r = document.getElementById('client').getBoundingClientRect();
                const widest = Math.max(...[...document.querySelectorAll('body *')].map(e => {
                  const box = e.closest('.table-box, .diagram-box, .visually-hidden, dialog');
                  return box && box !== e ? 0 : e.getBoundingClientRect().right; }));
                return {left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width,
                        scrollX: window.scrollX, scrollWidth: document.documentElement.scrollWidth,
                        innerWidth: window.innerWidth, innerHeight: window.innerHeight, widest: widest,
                        tables: [...document.querySelectorAll('.table-box')].map(b => b.getBoundingClientRect().right)};""")
            self.assertEqual(got["innerWidth"], 390)
            self.assertGreaterEqual(got["left"], 0)
            self.assertLessEqual(got["right"], 390)
            self.assertLessEqual(got["bottom"], got["innerHeight"])
            self.assertGreater(got["width"], 370)  # scaled down as one picture, not cut
            self.assertEqual(got["scrollX"], 0)
            self.assertLessEqual(got["scrollWidth"], 390)
            self.assertLessEqual(max(got["tables"]), 390)
            # The layout is the window's, scaled: the ON button where it belongs.
            scale = got["width"] / 926
            button = d.execute_script("const r = document.getElementById('Button1').getBoundingClientRect();"
                                      "return [r.left, r.top, r.width];")
            self.assertAlmostEqual(button[0] - got["left"], 575 * scale, delta=1)
            self.assertAlmostEqual(button[2], 75 * scale, delta=1)
            # A drag on the scaled slider still reaches the bottom end; a tap pages by 2.
            slider = d.find_element(By.ID, "U1track")
            ActionChains(d).move_to_element_with_offset(slider, 0, 25).click().perform()
            self.assertEqual(slider.get_attribute("aria-valuenow"), "2")
            self.assertEqual(slider.get_attribute("aria-valuetext"), "2 В")
            self.check_axe("ru, 390 px")
        finally:
            d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def check_axe(self, where):
        if not self.driver.execute_script("return typeof axe !== 'undefined'"):
            self.driver.execute_script(Path(ARGS.axe).read_text())
        check = ("axe.run(document).then(r => arguments[0](r.violations.map("
                 "v => [v.id, v.help, v.nodes.map(n => n.target.join(' '))])))")
        self.assertEqual(self.driver.execute_async_script(check), [], where)

    def test_the_strict_policy_holds_and_a_model_that_cannot_start_is_said(self):
        self.open_page(",")
        policy = self.driver.execute_async_script(
            "fetch('index.html').then(r => arguments[0](r.headers.get('Content-Security-Policy')))")
        self.assertEqual(policy, STRICT_CSP)
        self.assertEqual(self.driver.execute_script(
            "return document.querySelectorAll('[style]').length - document.querySelectorAll('#client [style], #benchFrame[style], .ticks span, .thumb').length"), 0)
        self.record_at(100)  # the model ran under the policy
        self.assertEqual(self.rows_shown(), 1)
        # Without WebAssembly the page says so in words, not «…».
        self.driver.get(f"http://127.0.0.1:{self.port}/no-wasm/index.html")
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return window.benchFailedAt !== undefined"))
        text = self.driver.find_element(By.ID, "loading").text
        self.assertTrue(text.startswith("Модель стенда не запустилась: "), text)
        self.assertIn("Показаний не будет", text)
        self.assertIn("wasm-eval", " ".join(self.driver.execute_script("return window.cspViolations")))
        self.driver.execute_script("window.cspViolations = []")

    def test_offline_after_the_first_visit(self):
        self.open_page(",")
        d = self.driver
        d.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
        manifest = d.execute_async_script(
            "fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json()).then(arguments[0])")
        self.assertEqual((manifest["start_url"], manifest["display"]), ("index.html", "standalone"))
        d.get(self.url)  # now under the worker
        WebDriverWait(d, 10).until(lambda d: d.execute_script("return !!navigator.serviceWorker.controller"))
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions",
                          {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        try:
            d.get(self.url)
            WebDriverWait(d, 10).until(lambda d: d.execute_script("return window.benchReadyAt !== undefined"))
            self.record_at(100)
            self.assertEqual(self.rows_shown(), 1)
        finally:
            d.execute_cdp_cmd("Network.emulateNetworkConditions",
                              {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def test_the_diagram_is_drawn_from_the_desktops_geometry_and_saved(self):
        self.open_page(",")
        d = self.driver
        self.check_state(dict(state_of(","), u1=100, load=True))
        texts = lambda: d.execute_script("return [...document.querySelectorAll('#phasorSvg text')].map(t => t.textContent)")
        WebDriverWait(d, 5).until(lambda d: "U1" in texts())
        shown = texts()
        # Load closed at 100 V (default elements): the scales the geometry picks,
        # I1 and Iin on one arrow, φ1 from the model.
        for text in ("U1", "I1 = Iin", "UL1", "напряжения: 1 дел. = 20 В", "токи: 1 дел. = 0,2 А", "φ1 = 46,16°"):
            self.assertIn(text, shown)
        # The table beside it: every phasor of twoport-readings to its 4 digits.
        run = subprocess.run([ARGS.readings, "--format", "json", "--separator", ",", "--u1", "100", "--load",
                              "--phasors"], capture_output=True, text=True, check=True)
        phasors = json.loads(run.stdout)[0]["phasors"]
        table = d.execute_script("return [...document.querySelectorAll('#phasorTable tbody tr')].map("
                                 "r => [...r.cells].map(c => c.textContent))")
        self.assertEqual([row[0] for row in table], list(phasors))
        number = lambda text: float(text.split()[0].replace(",", "."))
        for name, modulus, angle, re_text, im_text in table:
            z = complex(float(phasors[name]["re"]), float(phasors[name]["im"]))
            for shown, exact in ((modulus, abs(z)), (re_text, z.real), (im_text, z.imag)):
                self.assertAlmostEqual(number(shown), exact, delta=abs(exact) * 5e-4 + 1e-12, msg=name)
            if z:
                self.assertAlmostEqual(number(angle), math.degrees(cmath.phase(z)), delta=0.05, msg=name)
        Select(d.find_element(By.ID, "diagramForm")).select_by_value("topographic")
        WebDriverWait(d, 5).until(lambda d: "Прямое включение, топографическая диаграмма напряжений" in texts())
        self.check_axe("the topographic diagram")
        for old in Path(self.downloads.name).glob("*.svg"):
            old.unlink()
        d.find_element(By.ID, "saveDiagramSvg").click()
        target = Path(self.downloads.name) / "векторная-диаграмма.svg"
        WebDriverWait(d, 10).until(lambda d: target.exists() and target.stat().st_size > 0)
        self.assertIn("топографическая диаграмма напряжений", target.read_text())
        # The PNG: the drawing at twice its size, not blank (the policy lets no blob: image in).
        d.find_element(By.ID, "saveDiagramPng").click()
        png = Path(self.downloads.name) / "векторная-диаграмма.png"
        WebDriverWait(d, 10).until(lambda d: png.exists() and png.stat().st_size > 0)
        data = png.read_bytes()
        self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual((int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")), (920, 920))
        self.assertGreater(len(data), 20000)  # lines and texts, not one white field

    def test_recording_speed_at_1000_and_10000_rows(self):
        """A record, the tables and the store at 1,000 and 10,000 rows of the
        whole exercise (a fifth of them under load), laid out before the
        span ends; timed by the page's main thread, whatever else runs."""
        self.open_page(",")
        d = self.driver
        self.record_the_exercise()
        lines = self.download_protocol().read_bytes().decode().split("\r\n")
        head, rows10 = lines[:-11], lines[-11:-1]
        medians = {}
        for rows in (1000, 10000):
            big = Path(self.downloads.name) / f"rows-{rows}.csv"
            body = [re.sub(r"^\d+", str(n + 1), rows10[n % 10]) for n in range(rows)]
            big.write_bytes("\r\n".join(head + body + [""]).encode())
            d.find_element(By.ID, "openProtocol").send_keys(str(big))
            WebDriverWait(d, 30).until(lambda d: self.rows_shown() == rows)
            self.check_state(dict(state_of(","), u1=100, load=True))  # a row under load, a row of table 5 more
            span = f"record-{rows}"
            times = d.execute_script("""
                const button = document.getElementById('recordReadings'), times = [];
                const tables = document.getElementById('tables');
                for (let i = 0; i < 21; ++i) {
                  performance.mark(arguments[0] + '-start');
                  const t0 = performance.now();
                  button.click();
                  tables.getBoundingClientRect();
                  tables.lastElementChild.querySelector('tbody tr:last-child').getBoundingClientRect();
                  times.push(performance.now() - t0);
                  performance.mark(arguments[0] + '-end');
                }
                return times;""", span)
            own = self.main_thread_ms(span, len(times))
            self.assertEqual(self.rows_shown(), rows + 21)
            self.assertEqual(self.stored_rows(), rows + 21)
            # What the store holds is the protocol's file as saved.
            stored = d.execute_script("return localStorage.getItem('twoport-protocol')")
            self.assertEqual(stored.encode(), self.download_protocol().read_bytes())
            load_rows = d.execute_script(
                "return document.querySelector('#tables > :last-child table').getAttribute('aria-rowcount') - 1")
            self.assertEqual(load_rows, rows // 5 + 21)
            medians[rows] = statistics.median(own)
            # The load characteristic follows in a task of its own after a record.
            chart = d.execute_async_script("""
                const done = arguments[0];
                document.getElementById('recordReadings').click();
                const t0 = performance.now();
                setTimeout(() => setTimeout(() => done(performance.now() - t0), 0), 0);""")
            print(f"\nweb speed: a record at {rows} rows, median {medians[rows]:.2f} ms of the page's main thread "
                  f"({statistics.median(times):.2f} ms by the clock) over {len(times)}; "
                  f"the load characteristic after it {chart:.1f} ms", file=sys.stderr)
        self.assertLess(medians[1000], 5.0)
        self.assertLess(medians[10000], 20.0)

    def main_thread_ms(self, span, count):
        """The CPU time (ms) of the page's main thread within each of the
        last `count` spans the page marked `span`-start .. `span`-end, read
        from the browser's trace: the page's own work, which the clock
        measures too on an idle machine, but not the time a loaded one gives
        other processes. chromedriver hands the trace over a moment after
        it is asked."""
        names = (span + "-start", span + "-end")
        marks = []

        def collected():
            for entry in self.driver.get_log("performance"):
                message = json.loads(entry["message"])["message"]
                if message["method"] == "Tracing.dataCollected" and message["params"].get("name") in names:
                    marks.append(message["params"])
            return sum(m["name"] == names[1] for m in marks) >= count

        WebDriverWait(self.driver, 10).until(lambda d: collected())
        marks.sort(key=lambda m: m["ts"])
        starts, ends = marks[0::2][-count:], marks[1::2][-count:]
        self.assertEqual([m["name"] for m in starts + ends], [names[0]] * count + [names[1]] * count)
        return [(end["tts"] - start["tts"]) / 1000 for start, end in zip(starts, ends)]

    def desktop_arrows(self, options):
        """The arrows of the desktop's own SVG (tests/ui/diagram-svg, the
        window's painter) for the state: per ink, (from, tip) in divisions
        from the origin; and its texts."""
        arrows, origin, cell, texts = desktop_diagram(ARGS.diagram_svg, options)
        return self.in_divisions(arrows, origin, cell), texts

    @staticmethod
    def in_divisions(arrows, origin, cell):
        ox, oy = origin
        # Two phasors on one arrow are drawn twice; the SVG keeps one.
        return {ink: sorted({tuple(round(v, 2) for v in ((x1 - ox) / cell, (y1 - oy) / cell, (x2 - ox) / cell,
                                                        (y2 - oy) / cell)) for x1, y1, x2, y2 in lines})
                for ink, lines in arrows.items()}

    def page_arrows(self):
        drawn, origin, cell, texts = page_diagram(self.driver)
        arrows = {}
        for ink, lines in drawn.items():
            arrows.setdefault(PAGE_INKS[ink], []).extend(lines)
        return self.in_divisions(arrows, origin, cell), texts

    def test_the_diagrams_geometry_is_the_desktops(self):
        if not ARGS.diagram_svg or not Path(ARGS.diagram_svg).exists():
            self.skipTest("no tests/ui/diagram-svg in the native build")
        self.open_page(",")
        d = self.driver
        cases = [dict(load=True), dict(load=True, reverse=True), dict(load=True, short=True, c0=True),
                 dict(load=True, rn=30), dict(load=True, short=True, reverse=True), dict(reverse=True)]
        for switches in cases:
            for topographic in (False, True):
                with self.subTest(switches=switches, topographic=topographic):
                    state = dict(state_of(","), u1=100, **switches)
                    self.check_state(state)
                    Select(d.find_element(By.ID, "diagramForm")).select_by_value(
                        "topographic" if topographic else "origin")
                    options = ["--u1", "100", "--rn", str(state["rn"])] + [f"--{k}" for k in ("load", "short", "c0", "reverse")
                                                                         if state[k]]
                    desktop, desktop_texts = self.desktop_arrows(options + (["--topographic"] if topographic else []))
                    WebDriverWait(d, 5).until(lambda d: d.execute_script(
                        "return document.getElementById('phasorSvg').dataset.form") == ("topographic" if topographic else "origin"))
                    page, page_texts = self.page_arrows()
                    # The same scales and φ1; every phasor named (the wasm model's last bits may keep two
                    # phasors apart that the native one puts on one arrow, "UR2 = UC1").
                    for text in desktop_texts:
                        if text.startswith(("напряжения:", "токи:", "φ1")):
                            self.assertIn(text, page_texts)
                        elif re.fullmatch(r"[UI]\w*( = \w+)*", text):
                            for name in text.split(" = "):
                                self.assertIn(name, " ".join(page_texts).replace("=", " ").split())
                    self.assertEqual(set(page), set(desktop))
                    for ink in desktop:
                        self.assertEqual(len(page[ink]), len(desktop[ink]), (ink, page[ink], desktop[ink]))
                        for mine, theirs in zip(page[ink], desktop[ink]):
                            for a, b in zip(mine, theirs):
                                self.assertAlmostEqual(a, b, delta=0.03, msg=(ink, mine, theirs))

    def test_controls_at_the_windows_places_and_sizes(self):
        self.open_page(",")
        places = {  # left, top, width, height in the client area
            "U1track": (56, 40, 45, 217), "rntrack": (800, 40, 45, 217), "Image1": (176, 40, 577, 217),
            "c0check": (368, 120, 17, 25), "kzcheck": (696, 80, 17, 25), "hhcheck": (607, 200, 17, 25),
            "r1in": (544, 368, 57, 21), "l1in": (607, 368, 50, 21), "rin": (663, 368, 58, 21),
            "c1in": (727, 368, 58, 21), "Button1": (575, 440, 75, 25), "Button2": (711, 440, 75, 25),
            "client": (0, 0, 926, 577),
        }
        got = self.driver.execute_script("""
            const client = document.getElementById('client').getBoundingClientRect();
            return Object.fromEntries(arguments[0].map(id => {
              const r = document.getElementById(id).getBoundingClientRect();
              return [id, [r.left - client.left, r.top - client.top, r.width, r.height]];
            }));""", list(places))
        self.assertEqual({k: tuple(round(v) for v in got[k]) for k in got}, places)
        corners = self.driver.execute_script("""
            const client = document.getElementById('client').getBoundingClientRect();
            return ['Label7', 'Label11', 'Label12', 'Label13', 'Label14', 'obratnoecheck'].map(id => {
              const r = (id === 'obratnoecheck' ? document.getElementById(id).parentElement
                                                : document.getElementById(id)).getBoundingClientRect();
              return [Math.round(r.left - client.left), Math.round(r.top - client.top)];
            });""")
        self.assertEqual(corners, [[72, 448], [160, 448], [248, 448], [323, 448], [400, 448], [552, 282]])
        self.assertEqual(self.driver.execute_script(
            "return ['Shape1', 'Shape2'].map(id => document.getElementById(id).hidden)"), [True, True])

    def test_the_mouse_drags_and_pages_a_slider(self):
        self.open_page(",")
        d = self.driver
        slider = d.find_element(By.ID, "U1track")
        thumb = slider.find_element(By.CLASS_NAME, "thumb")
        # A click in the channel below the thumb pages by 2; dragging to the
        # bottom end gives 180.
        ActionChains(d).move_to_element_with_offset(slider, 0, 60).click().perform()
        self.assertEqual(slider.get_attribute("aria-valuenow"), "2")
        ActionChains(d).click_and_hold(thumb).move_by_offset(0, 400).release().perform()
        self.assertEqual(slider.get_attribute("aria-valuenow"), "180")
        d.find_element(By.ID, "Button1").click()
        labels, _ = expected(dict(state_of(","), u1=180))
        self.assertEqual([d.find_element(By.ID, i).text for i in READING_IDS], labels)

    def test_language_and_separator_follow_the_browsers_rules(self):
        self.open_page(",")
        cases = self.driver.execute_async_script("""
            const done = arguments[0];
            import('./texts.js').then(m => done({
              separators: ['ru-RU', 'en-US', 'de-DE', 'de-CH', 'ar-EG', 'fr-FR'].map(l => m.browserSeparator(l)),
              languages: [['en-GB', 'ru'], ['ru-RU', 'en'], ['de-DE', 'en-US'], ['fr-FR'], []].map(l => m.browserLanguage(l)),
            }));""")
        # Arabic's decimal sign is two bytes in UTF-8: ".", as LC_NUMERIC's rule has it.
        self.assertEqual(cases["separators"], [",", ".", ",", ".", ".", ","])
        self.assertEqual(cases["languages"], ["en", "ru", "en", "ru", "ru"])
        # The help page is the desktop's, in the page's language, served beside it.
        for language, page, title in (("ru", "procedure.html", "Порядок выполнения работы"),
                                      ("en", "procedure-en.html", "Laboratory procedure")):
            self.open_page(",", language)
            link = self.driver.find_element(By.ID, "procedure")
            self.assertEqual((link.text, link.get_attribute("href")), (title, f"http://127.0.0.1:{self.port}/{page}"))
            status = self.driver.execute_async_script(
                "fetch(arguments[0]).then(r => arguments[1](r.status))", link.get_attribute("href"))
            self.assertEqual(status, 200)

    def test_speed(self):
        # The first readings the model computes: ON pressed as soon as the page can, in a
        # task of its own once the page is ready; not when the test's wait next looks, up
        # to half a second later.
        press = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PRESS_ON_WHEN_READY})
        try:
            self.open_page(",")
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": press["identifier"]})
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script("return window.firstReadingsAt !== undefined"))
        ready, first = self.driver.execute_script("return [window.benchReadyAt, window.firstReadingsAt]")
        state = state_of(",")
        state.update(u1=100, load=True)
        self.check_state(state)
        steps = self.driver.execute_script("""
            const slider = document.getElementById('U1track'), reading = document.getElementById('Label7');
            const times = [];
            for (let i = 0; i < 400; ++i) {
              const before = reading.textContent, t0 = performance.now();
              slider.dispatchEvent(new KeyboardEvent('keydown', {key: i % 160 < 80 ? 'ArrowDown' : 'ArrowUp', bubbles: true}));
              const t1 = performance.now();
              if (reading.textContent === before) throw new Error('no new reading');
              times.push(t1 - t0);
            }
            return times;""")
        median = statistics.median(steps)
        size = sum(f.stat().st_size for f in Path(ARGS.site).rglob("*") if f.is_file())
        print(f"\nweb speed: slider step median {median:.3f} ms over {len(steps)}, page ready {ready:.0f} ms and first readings "
              f"{first:.0f} ms after it started loading, site {size} bytes", file=sys.stderr)
        self.assertLess(median, 2.0)
        self.assertLess(first, 1000)
        self.assertLess(size, 2 * 1024 * 1024)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--readings", required=True)
    parser.add_argument("--axe", required=True)
    parser.add_argument("--model-texts", help="the native build's tests/model-texts (default: beside --readings)")
    parser.add_argument("--diagram-svg", help="the native build's tests/ui/diagram-svg (default: beside --readings)")
    ARGS, rest = parser.parse_known_args()
    texts_tool = ARGS.model_texts or str(Path(ARGS.readings).resolve().parent.parent / "tests" / "model-texts")
    ARGS.diagram_svg = ARGS.diagram_svg or str(Path(ARGS.readings).resolve().parent.parent / "tests" / "ui" / "diagram-svg")
    MODEL_TEXTS = json.loads(subprocess.run([texts_tool], capture_output=True, text=True, check=True).stdout)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
