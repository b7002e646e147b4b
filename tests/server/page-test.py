#!/usr/bin/env python3
"""A student's whole exercise on the bench page against a running
twoport-class, in headless Chromium: sign in with the code, take the eight
tests and a row under load on a hidden variant, hand in; the server has the
rows and accepts the work. Then the server goes away and a row is refused
at once. Under a class whose students compute the tables, the student's
calculation reaches the server at each check and at the hand-in, and comes
back when the page opens again.

    tests/server/page-test.py --program build/dev/server/twoport-class --site build/web/site
"""
import argparse
import os
import shutil
import sqlite3
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classlib import Server, init_class, teacher  # noqa: E402

ARGS = None


class PageTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="twoport-page-")
        self.folder = os.path.join(self.tmp, "class")
        self.codes = init_class(ARGS.program, self.folder, [("<img src=x onerror=alert(1)>", "ЭТ-21")])
        self.server = Server(ARGS.program, self.folder, site=ARGS.site)
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--lang=ru-RU", "--window-size=1200,900"):
            options.add_argument(flag)
        options.add_experimental_option("prefs", {"intl.accept_languages": "ru-RU,ru"})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

    def tearDown(self):
        self.driver.quit()
        if self.server.process.poll() is None:
            self.server.stop()
        self.server.log.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def wait(self, condition, timeout=20):
        return WebDriverWait(self.driver, timeout).until(lambda d: condition())

    def set_box(self, id, checked):
        box = self.driver.find_element(By.ID, id)
        if box.is_selected() != checked:
            self.click(box)

    def click(self, element):
        # A click event as the element's own: the layout is the page test's.
        self.driver.execute_script("arguments[0].click()", element)

    def readings(self):
        return [self.driver.find_element(By.ID, i).text for i in ("Label7", "Label11", "Label12", "Label13", "Label14")]

    def rows_shown(self):
        return len(self.driver.find_elements(By.CSS_SELECTOR, "#measurements tbody tr"))

    def record(self, expected_rows):
        self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "r")
        self.wait(lambda: self.rows_shown() == expected_rows)

    def test_a_whole_exercise_is_handed_in_with_the_servers_rows(self):
        d = self.driver
        d.get(f"http://127.0.0.1:{self.server.port}/index.html")
        code = self.wait(lambda: d.find_element(By.ID, "signInCode"))
        code.send_keys(self.codes["<img src=x onerror=alert(1)>"].lower())
        self.click(d.find_element(By.ID, "signInButton"))
        self.wait(lambda: d.find_element(By.ID, "r1in").get_attribute("value") == "скрыто")
        self.assertEqual(d.find_element(By.ID, "headerStudent").get_attribute("value"), "<img src=x onerror=alert(1)>")

        slider = d.find_element(By.ID, "U1track")
        slider.send_keys(Keys.END)  # 180 V
        self.click(d.find_element(By.ID, "Button1"))
        self.wait(lambda: self.readings()[0] == "180")
        rows = 0
        for reverse in (False, True):
            self.set_box("obratnoecheck", reverse)
            for c0 in (False, True):
                self.set_box("c0check", c0)
                for load, short in ((False, False), (True, True)):
                    self.set_box("hhcheck", load)
                    self.set_box("kzcheck", short)
                    time.sleep(0.2)  # the server's answer to the last change
                    rows += 1
                    self.record(rows)
        self.set_box("kzcheck", False)
        rows += 1
        self.record(rows)
        shown = self.readings()

        t = teacher(self.server.port)
        stored = t.call("GET", "/api/teacher/students/1/rows")[1]["rows"]
        self.assertEqual(len(stored), rows)
        self.assertEqual(stored[-1]["labels"], shown)  # the row is what the page showed, as the server computed it

        self.click(d.find_element(By.ID, "handIn"))
        self.wait(lambda: "сдана" in d.find_element(By.ID, "protocolStatus").text)
        self.assertEqual(d.find_element(By.ID, "protocolStatus").text, "Работа сдана и принята")
        db = sqlite3.connect(os.path.join(self.folder, "class.sqlite"))
        self.assertEqual(db.execute("SELECT verdict, rows_taken FROM students").fetchone(), ("accepted", rows))
        db.close()

        # The page ran under the server's policy and broke none of it.
        violations = [e["message"] for e in d.get_log("browser") if "Content Security Policy" in e["message"]]
        self.assertFalse(violations, f"{len(violations)} breaches of the policy, the first: {violations[:1]}")
        self.assertEqual(d.execute_script("return document.querySelectorAll('img[src=x]').length"), 0)

        # No server: said at once, nothing recorded.
        self.server.stop()
        d.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "r")
        self.wait(lambda: "недоступен" in d.find_element(By.ID, "classNotice").text, timeout=5)
        self.assertEqual(self.rows_shown(), rows)
        d.save_screenshot(os.path.join(ARGS.screenshot_dir or self.tmp, "class-page.png"))

    def calculation_kept(self):
        """What the server keeps of the student's calculation, asked in the student's session."""
        return self.driver.execute_async_script(
            "fetch('api/calculation', {credentials: 'same-origin', cache: 'no-store'})"
            ".then(r => r.json()).then(j => arguments[0](j.calculation))")

    def type_cell(self, name, text, *then):
        editor = self.wait(lambda: self.driver.find_element(By.CSS_SELECTOR, f'input.calculation[data-cell="{name}"]'))
        editor.send_keys(text, *(then or (Keys.TAB,)))
        self.driver.execute_async_script("setTimeout(arguments[0], 0)")  # the tables follow a moment later

    def test_the_students_calculation_goes_to_the_server_at_each_check_and_hand_in(self):
        # A class of shown values whose students compute the tables themselves.
        self.server.stop()
        self.server.log.close()
        folder = os.path.join(self.tmp, "check")
        codes = init_class(ARGS.program, folder, [("Петрова Анна", "ЭТ-21")], hidden=False,
                           extra=["--results", "check"])
        self.server = Server(ARGS.program, folder, site=ARGS.site)
        d = self.driver
        d.get(f"http://127.0.0.1:{self.server.port}/index.html")
        self.wait(lambda: d.find_element(By.ID, "signInCode")).send_keys(codes["Петрова Анна"])
        self.click(d.find_element(By.ID, "signInButton"))
        self.wait(lambda: d.find_element(By.ID, "checkCalculation").is_displayed())
        d.find_element(By.ID, "U1track").send_keys(Keys.END)  # 180 V, the open circuit of the direct connection
        self.click(d.find_element(By.ID, "Button1"))
        self.wait(lambda: self.readings()[0] == "180")
        u1, i1 = (float(t.replace(",", ".")) for t in self.readings()[:2])
        self.record(1)
        z = f"{u1 / i1:.4g}".replace(".", ",")  # z 1хх from the row's own readings
        self.type_cell("z 1хх", z, Keys.CONTROL, Keys.ENTER)
        self.wait(lambda: d.find_element(By.ID, "protocolStatus").text.startswith("Проверка 1"))
        self.wait(lambda: self.calculation_kept() == {"texts": {"z 1хх": z}, "checks": 1, "checked": ["z 1хх"]})
        mark = d.find_element(By.CSS_SELECTOR, 'input.calculation[data-cell="z 1хх"]').find_element(
            By.XPATH, "..").find_element(By.CLASS_NAME, "mark")
        self.assertEqual(mark.text, "верно")
        # A text typed after the check goes to the server with the hand-in.
        self.type_cell("R 1хх", "1,5")
        self.assertEqual(self.calculation_kept(), {"texts": {"z 1хх": z}, "checks": 1, "checked": ["z 1хх"]})
        self.click(d.find_element(By.ID, "handIn"))
        self.wait(lambda: "сдана" in d.find_element(By.ID, "protocolStatus").text)
        # The text typed after the check was not checked: no mark of it is kept.
        self.assertEqual(self.calculation_kept(), {"texts": {"z 1хх": z, "R 1хх": "1,5"}, "checks": 1,
                                                   "checked": ["z 1хх"]})
        # Opened again, the page has the server's rows and the calculation the server kept.
        d.get(f"http://127.0.0.1:{self.server.port}/index.html")
        self.wait(lambda: self.rows_shown() == 1)
        self.assertEqual(self.driver.execute_script(
            "return Object.fromEntries([...document.querySelectorAll('input.calculation')]"
            ".filter(i => i.value).map(i => [i.dataset.cell, i.value]))"), {"z 1хх": z, "R 1хх": "1,5"})
        # The marks as the student last saw them: the checked text marked, the later one not yet.
        marks = lambda: self.driver.execute_script(  # noqa: E731
            "return Object.fromEntries([...document.querySelectorAll('input.calculation')].filter(i => i.value)"
            ".map(i => [i.dataset.cell, i.parentElement.querySelector('.mark')?.textContent ?? null]))")
        self.assertEqual(marks(), {"z 1хх": "верно", "R 1хх": None})
        self.assertEqual(d.find_element(By.ID, "calculationNote").text, "Расчёт студента; проверок: 1.")
        # The next check marks both, as before the reopening.
        self.click(d.find_element(By.ID, "checkCalculation"))
        self.wait(lambda: d.find_element(By.ID, "protocolStatus").text.startswith("Проверка 2"))
        self.assertEqual(marks(), {"z 1хх": "верно", "R 1хх": "неверно"})


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--screenshot-dir")
    ARGS, rest = parser.parse_known_args()
    ARGS.program = os.path.abspath(ARGS.program)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
