#!/usr/bin/env python3
"""One student's work on the teacher's page, against a running
twoport-class in headless Chromium: a hidden variant's rows, each row's
phasor diagram (its arrows against twoport-readings' phasors and the
desktop's own diagram SVG for the student's real element values), the load
characteristic's marks against the rows' readings, the report printed to
PDF and read back with pdftotext, axe-core on the view.

    tests/server/teacher-work-test.py --program build/dev/server/twoport-class \\
        --readings build/dev/tools/twoport-readings --diagram-svg build/dev/tests/ui/diagram-svg \\
        --site build/web/site [--axe axe.min.js]
"""
import argparse
import base64
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchpage import axe_violations, chromium  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from drawn import desktop_diagram, page_diagram  # noqa: E402
from classlib import PASSWORD, Server, Student, init_class, state, teacher  # noqa: E402

ARGS = None
NAME = "Петров <b>Пётр</b>"
OTHER = "Сидорова Анна"
VOLTAGE_INK, CURRENT_INK = "rgb(0, 90, 170)", "rgb(200, 70, 0)"
DESKTOP_INKS = {"#005aaa": VOLTAGE_INK, "#c84600": CURRENT_INK}
VOLTAGES = {"U1", "UR1", "UL1", "UR2", "UC1", "U2"}
# The rows the student records, in order: the four tests without and with
# C0 each way, then three rows under load.
ROWS = [dict(reverse=r, c0=c, **controls) for r in (False, True) for c in (False, True)
        for controls in (dict(load=False), dict(load=True, short=True))]
ROWS += [dict(rheostat=50), dict(rheostat=150), dict(reverse=True, rheostat=80)]


def readings_options(row):
    options = ["--u1", "100", "--rn", str(row.get("rheostat", 100))]
    if row.get("load", True):
        options.append("--load")
    return options + [f"--{flag}" for flag, key in (("short", "short"), ("c0", "c0"), ("reverse", "reverse"))
                      if row.get(key)]


def element_options(values):
    # The values as init wrote them, "." decimal; typed with "," as the rows were.
    return [x for flag, v in zip(("--r1", "--l1", "--r", "--c1"), values) for x in (flag, v.replace(".", ","))]


def desktop_arrows(options):
    """The desktop painter's arrows for the state: per ink, (from, tip) in
    divisions from the origin, y up; and its texts."""
    arrows, origin, cell, texts = desktop_diagram(ARGS.diagram_svg, options)
    inked = {}
    for ink, lines in arrows.items():
        inked.setdefault(DESKTOP_INKS[ink], []).extend(lines)
    return in_divisions(inked, origin, cell), texts


def in_divisions(arrows, origin, cell):
    ox, oy = origin
    return {ink: [((x1 - ox) / cell, (oy - y1) / cell, (x2 - ox) / cell, (oy - y2) / cell) for x1, y1, x2, y2 in lines]
            for ink, lines in arrows.items()}


def number(text):
    return float(text.replace(",", ".").replace("\u2212", "-"))


class TeacherWorkTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="twoport-teacher-work-")
        folder = os.path.join(cls.tmp, "class")
        codes = init_class(ARGS.program, folder, [(NAME, "ЭТ-21"), (OTHER, "ЭТ-21")], extra=["--results", "check"])
        cls.server = Server(ARGS.program, folder, site=ARGS.site)
        student = Student(cls.server.port, codes[NAME])
        cls.labels = []
        for n, row in enumerate(ROWS, 1):
            status, reply = student.call("POST", "/api/rows", {"id": f"row-{n}", "state": state(**row)})
            assert status == 200 and not reply["error"], reply
            cls.labels.append(reply["labels"])
        # One value of the student's own, wrong.
        status, reply = student.call("PUT", "/api/calculation", {"calculation": {"texts": {"z 2кз": "1"}, "checks": 1}})
        assert status == 200, reply
        t = teacher(cls.server.port)
        listed = {s["student"]: s for s in t.call("GET", "/api/teacher/students")[1]["students"]}
        cls.values = listed[NAME]["values"]
        assert listed[NAME]["hidden"], "the variant is to be hidden from the student"
        cls.driver = chromium()
        d = cls.driver
        d.get(f"http://127.0.0.1:{cls.server.port}/teacher")
        WebDriverWait(d, 20).until(lambda d: d.find_element(By.ID, "password").is_displayed())
        d.find_element(By.ID, "password").send_keys(PASSWORD + Keys.ENTER)
        WebDriverWait(d, 20).until(lambda d: d.execute_script(
            "return [...document.querySelectorAll('#classTable th button')].some(b => b.textContent === arguments[0])",
            NAME))

    def setUp(self):
        self.open(NAME)

    def drawn(self, name):
        return self.driver.execute_script(
            "return document.querySelector('#report [data-report=student]').textContent === arguments[0]"
            " && document.getElementById('student').classList.contains('with-report')", name)

    def open(self, name):
        """The student's work, opened and drawn."""
        d = self.driver
        drawn = lambda: self.drawn(name)  # noqa: E731
        if drawn():
            return
        # Found and pressed in one script: the class's table is redrawn as the page polls.
        d.execute_script("[...document.querySelectorAll('#classTable th button')]"
                         ".find(b => b.textContent === arguments[0]).click()", name)
        WebDriverWait(d, 20).until(lambda d: drawn())

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.close()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def check_axe(self):
        if ARGS.axe:
            self.assertEqual(axe_violations(self.driver, ARGS.axe), [])

    def show_row(self, i, topographic):
        d = self.driver
        Select(d.find_element(By.ID, "diagramForm")).select_by_value("topographic" if topographic else "origin")
        d.find_element(By.CSS_SELECTOR, f'#rowsTable button[data-row="{i}"]').send_keys(Keys.ENTER)
        WebDriverWait(d, 5).until(lambda d: d.execute_script(
            "const svg = document.getElementById('phasorSvg');"
            "return svg.dataset.row === arguments[0] && svg.dataset.form === arguments[1];",
            str(i + 1), "topographic" if topographic else "origin"))
        self.assertEqual(d.find_element(By.CSS_SELECTOR, f'#rowsTable button[data-row="{i}"]')
                         .get_attribute("aria-pressed"), "true")
        arrows, origin, cell, texts = page_diagram(d)
        return in_divisions(arrows, origin, cell), texts

    def assertSameArrows(self, mine, theirs, tolerance, what):
        """Every arrow of one among the other's, within `tolerance` divisions (two phasors on one arrow may
        be drawn once or twice)."""
        for a, b in ((mine, theirs), (theirs, mine)):
            for arrow in a:
                self.assertTrue(any(max(abs(p - q) for p, q in zip(arrow, other)) <= tolerance for other in b),
                                (what, arrow, b))

    def test_a_rows_diagram_is_its_phasors_for_the_students_real_values(self):
        cases = [(0, "1хх"), (3, "1кз с C0"), (4, "2хх"), (7, "2кз с C0"), (8, "Rн = 50 Ом"), (10, "обратное, Rн = 80 Ом")]
        for i, what in cases:
            with self.subTest(row=i + 1, test=what):
                page, texts = self.show_row(i, topographic=False)
                run = subprocess.run([ARGS.readings, "--format", "json", "--separator", ",", "--phasors",
                                      *readings_options(ROWS[i]), *element_options(self.values)],
                                     capture_output=True, text=True, check=True)
                phasors = json.loads(run.stdout)[0]["phasors"]
                scale = {}
                for text in texts:
                    found = re.fullmatch(r"(напряжения|токи): 1 дел\. = ([\d,]+) [ВА]", text)
                    if found:
                        scale[found.group(1)] = number(found.group(2))
                expected = {VOLTAGE_INK: [], CURRENT_INK: []}
                for name, z in phasors.items():
                    voltage = name in VOLTAGES
                    step = scale["напряжения" if voltage else "токи"]
                    tip = (float(z["re"]) / step, float(z["im"]) / step)
                    if math.hypot(*tip) * 14 >= 0.5:  # shorter than half a pixel at the smallest cell: a dot
                        expected[VOLTAGE_INK if voltage else CURRENT_INK].append((0.0, 0.0) + tip)
                for ink in expected:
                    self.assertSameArrows(page.get(ink, []), expected[ink], 0.02, ink)
                # The values shown are the student's own, which their page never showed.
                table = self.driver.execute_script(
                    "return [...document.querySelectorAll('#phasorTable tbody tr')].map(r => r.cells[0].textContent)")
                self.assertEqual(table, list(phasors))

    def test_a_rows_diagram_is_the_desktops_in_both_forms(self):
        for i in (1, 6, 9):
            for topographic in (False, True):
                with self.subTest(row=i + 1, topographic=topographic):
                    page, page_texts = self.show_row(i, topographic)
                    desktop, desktop_texts = desktop_arrows(readings_options(ROWS[i]) + element_options(self.values)
                                                            + (["--topographic"] if topographic else []))
                    for text in desktop_texts:
                        if text.startswith(("напряжения:", "токи:", "φ1")):
                            self.assertIn(text, page_texts)
                        elif text.startswith(("Прямое", "Обратное")):  # the desktop's title may wrap
                            self.assertTrue(any(t.startswith(text) for t in page_texts), (text, page_texts))
                    for ink in desktop:
                        self.assertSameArrows(page.get(ink, []), desktop[ink], 0.03, ink)
        self.check_axe()

    def test_the_load_characteristic_marks_the_rows_under_load(self):
        marks = self.driver.execute_script("""
            const svg = document.getElementById('loadSvg');
            const plots = [];
            const frames = [...svg.querySelectorAll('rect[fill="none"]')];
            const texts = [...svg.querySelectorAll('text')];
            const value = (t) => Number(t.textContent.replace(',', '.'));
            frames.forEach((f) => {
              const left = Number(f.getAttribute('x')), top = Number(f.getAttribute('y'));
              const right = left + Number(f.getAttribute('width')), bottom = top + Number(f.getAttribute('height'));
              const inPlot = texts.filter(t => Number(t.getAttribute('x')) >= left - 10 && Number(t.getAttribute('x')) <= right + 1);
              const xEnd = Math.max(...inPlot.filter(t => t.getAttribute('text-anchor') === 'middle'
                && Number(t.getAttribute('y')) > bottom).map(value));
              const yEnd = Math.max(...inPlot.filter(t => t.getAttribute('text-anchor') === 'end'
                && Number(t.getAttribute('y')) < bottom + 6 && Number(t.getAttribute('x')) < left).map(value));
              plots.push({left, right, top, bottom, xEnd, yEnd});
            });
            const paths = [...svg.querySelectorAll('path.measured')].map(p => ({ink: p.getAttribute('stroke'),
              d: p.getAttribute('d')}));
            return {plots, paths};""")
        # The marks as points of the data: circles (direct) from their left, squares (reverse) from a corner.
        points = {"#1f5fbf": [], "#c0392b": []}
        for path in marks["paths"]:
            for x, y in re.findall(r"M([-\d.]+),([-\d.]+)", path["d"]):
                px = float(x) + 3.5
                py = float(y) + (0 if path["ink"] == "#1f5fbf" else 3.5)
                plot = next(p for p in marks["plots"] if p["left"] - 4 <= px <= p["right"] + 4)
                k = marks["plots"].index(plot)
                points[path["ink"]].append((k, (px - plot["left"]) / (plot["right"] - plot["left"]) * plot["xEnd"],
                                            (plot["bottom"] - py) / (plot["bottom"] - plot["top"]) * plot["yEnd"]))
        expected = {"#1f5fbf": [], "#c0392b": []}
        for row, labels in zip(ROWS, self.labels):
            if not row.get("load", True) or row.get("short"):
                continue
            u1, i1, u2, i2, p = (number(t) for t in labels)
            ink = "#c0392b" if row.get("reverse") else "#1f5fbf"
            expected[ink] += [(0, i2, u2), (1, i2, i1), (2, row["rheostat"], u2 * i2 / p)]
        for ink in expected:
            self.assertEqual(sorted(k for k, _, _ in points[ink]), sorted(k for k, _, _ in expected[ink]), ink)
            for k, x, y in expected[ink]:
                plot = marks["plots"][k]
                self.assertTrue(any(m == k and abs(mx - x) <= 0.005 * plot["xEnd"] and abs(my - y) <= 0.005 * plot["yEnd"]
                                    for m, mx, my in points[ink]), (ink, k, x, y, points[ink]))
        legend = self.driver.find_element(By.ID, "loadSvg").text
        self.assertIn("Прямое включение, U1 = 100 В", legend)
        self.assertIn("измерено (точек: 2)", legend)

    def test_the_report_prints_as_the_desktops(self):
        d = self.driver
        # The mark saved on the page goes into the report's title block.
        d.find_element(By.ID, "mark").send_keys("4")
        d.find_element(By.CSS_SELECTOR, "#markForm button").click()
        WebDriverWait(d, 10).until(lambda d: d.find_element(By.ID, "studentMessage").text == "Оценка сохранена.")
        d.execute_script("document.body.classList.add('printing-student')")
        try:
            pdf = os.path.join(ARGS.screenshots or self.tmp, "teacher-report.pdf")
            with open(pdf, "wb") as f:
                f.write(base64.b64decode(d.print_page()))
        finally:
            d.execute_script("document.body.classList.remove('printing-student')")
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
        texts = [subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), "-layout", pdf, "-"],
                                capture_output=True, text=True, check=True).stdout for n in range(1, pages + 1)]
        for n, text in enumerate(texts, 1):
            self.assertIn(f"Страница {n} из {pages}", text)
        self.assertRegex(texts[0], r"Студент:\s+" + re.escape(NAME))  # the markup as text
        self.assertRegex(texts[0], r"Оценка преподавателя:\s+4")
        self.assertRegex(texts[0], r"Группа:\s+ЭТ-21")
        for words in ("Исследование четырехполюсника", "Подпись преподавателя:", "A1", "V2"):  # the schematic's
            self.assertIn(words, texts[0])
        whole = "\n".join(texts)
        for absent in ("Добавить студента", "Выдать новый код", "Сохранить оценку", OTHER, "Записанные строки"):
            self.assertNotIn(absent, whole)
        # Table 1 with every row, the hidden variant's element values among its cells.
        start = whole.index("Таблица 1. Измерения")
        for n, labels in enumerate(self.labels, 1):
            line = next((l for l in whole[start:].splitlines() if re.match(rf"\s*{n}\s", l)), "")
            self.assertRegex(line, r"\s+".join([""] + [re.escape(v.replace(".", ",")) for v in self.values]))
            for label in labels:
                self.assertIn(label, line.split(), (n, line))
        # The student's own value and its mark after the program's tables.
        self.assertRegex(whole, r"z 2кз\s+1\s+[\d,]+\s+неверно")
        order = ["Таблица 1. Измерения", "Входные сопротивления", "Проверка под нагрузкой",
                 "Значения студента рядом с расчётом", "U2 от I2", "Векторная диаграмма:"]
        self.assertEqual([whole.index(t) for t in order], sorted(whole.index(t) for t in order))
        self.assertEqual(re.findall(r"Векторная диаграмма: (.+?), строка (\d+)", whole),
                         [("1хх", "1"), ("1кз", "2"), ("2хх", "5"), ("2кз", "6"), ("Rн = 150 Ом", "10"),
                          ("Rн = 80 Ом", "11")])

    def test_a_student_of_no_rows_has_no_diagram_and_the_chart_says_why(self):
        d = self.driver
        self.open(OTHER)
        self.assertFalse(d.find_element(By.ID, "rowDiagramBox").is_displayed())
        self.assertEqual(d.find_elements(By.CSS_SELECTOR, "#loadSvg path.measured, #reportDiagrams figure"), [])
        self.assertNotEqual(d.find_element(By.ID, "loadStatus").text, "")
        self.assertEqual(d.find_elements(By.CSS_SELECTOR, "#reportMeasurements tbody tr"), [])
        # Back to a student with rows: the newest row's diagram, not a row of the last one's.
        self.open(NAME)
        self.assertEqual(d.find_element(By.ID, "phasorSvg").get_attribute("data-row"), str(len(ROWS)))

    def test_a_student_opened_again_before_the_answers_came_is_shown_once(self):
        # A double click, or the language switched while the work loads: the
        # answers to the first press come after the second cleared the view.
        d = self.driver
        self.open(OTHER)
        d.execute_script("const b = [...document.querySelectorAll('#classTable th button')]"
                         ".find(b => b.textContent === arguments[0]); b.click(); b.click();", NAME)
        WebDriverWait(d, 20).until(lambda d: self.drawn(NAME))
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#rowsTable tbody tr")), len(ROWS))
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#derived table")), 5)

    def test_the_view_runs_under_the_servers_policy_and_shows_markup_as_text(self):
        d = self.driver
        self.assertIn(NAME, d.find_element(By.ID, "studentTitle").text)
        if ARGS.screenshots:
            d.set_window_size(1200, 2600)
            d.save_screenshot(os.path.join(ARGS.screenshots, "teacher-work.png"))
            d.set_window_size(1200, 900)
        self.assertEqual(d.find_elements(By.CSS_SELECTOR, "main b, main script"), [])
        # The sign-in's refusal before the password is the network's; no script failed.
        self.assertFalse([e for e in d.get_log("browser") if "Content Security Policy" in e["message"]
                          or e["source"] == "javascript"])


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--readings", required=True)
    parser.add_argument("--diagram-svg", required=True)
    parser.add_argument("--site", required=True, help="the built site (cmake --preset web: build/web/site)")
    parser.add_argument("--axe", help="axe-core's axe.min.js: the view must pass it")
    parser.add_argument("--screenshots")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
