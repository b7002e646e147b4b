#!/usr/bin/env python3
"""A student's whole exercise on the bench page against a running
twoport-class, in headless Chromium: sign in with the code, take the eight
tests and a row under load on a hidden variant, hand in; the server has the
rows and accepts the work. Then the server goes away and a row is refused
at once. A note edited in the protocol reaches the server, and one it
refuses is said and marked unsaved. Under a class whose students compute the tables, the student's
calculation reaches the server at each check and at the hand-in, and comes
back when the page opens again, marked as the student last saw it.

    tests/server/page-test.py --program build/dev/server/twoport-class --site build/web/site
"""
import argparse
import os
import shutil
import sqlite3
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchpage import BenchPage, chromium  # noqa: E402
from classlib import Server, init_class, teacher  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from drawn import russian_texts  # noqa: E402

ARGS = None


class PageTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="twoport-page-")
        self.folder = os.path.join(self.tmp, "class")
        self.codes = init_class(ARGS.program, self.folder, [("<img src=x onerror=alert(1)>", "ЭТ-21")])
        self.server = Server(ARGS.program, self.folder, site=ARGS.site)
        self.driver = chromium()
        self.page = BenchPage(self.driver, self.server.port)

    def tearDown(self):
        self.driver.quit()
        self.server.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_a_whole_exercise_is_handed_in_with_the_servers_rows(self):
        d, page = self.driver, self.page
        page.sign_in(self.codes["<img src=x onerror=alert(1)>"].lower())
        page.wait(lambda: d.find_element(By.ID, "r1in").get_attribute("value") == "скрыто")
        self.assertEqual(d.find_element(By.ID, "headerStudent").get_attribute("value"), "<img src=x onerror=alert(1)>")

        page.switch_on()
        rows = page.whole_exercise()

        t = teacher(self.server.port)
        stored = t.call("GET", "/api/teacher/students/1/rows")[1]["rows"]
        self.assertEqual(len(stored), rows)
        # The row is what the page shows, as the server computed it: the readings are
        # the answer to the last change, which may come after the row's.
        page.wait(lambda: page.readings() == stored[-1]["labels"])

        self.assertEqual(page.hand_in(), "Работа сдана и принята")
        db = sqlite3.connect(os.path.join(self.folder, "class.sqlite"))
        self.assertEqual(db.execute("SELECT verdict, rows_taken FROM students").fetchone(), ("accepted", rows))
        db.close()

        # The page ran under the server's policy and broke none of it.
        violations = page.policy_breaches()
        self.assertFalse(violations, f"{len(violations)} breaches of the policy, the first: {violations[:1]}")
        self.assertEqual(d.execute_script("return document.querySelectorAll('img[src=x]').length"), 0)

        # No server: said at once, nothing recorded.
        self.server.stop()
        d.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "r")
        page.wait(lambda: "недоступен" in d.find_element(By.ID, "classNotice").text, timeout=5)
        self.assertEqual(page.rows_shown(), rows)
        d.save_screenshot(os.path.join(ARGS.screenshot_dir or self.tmp, "class-page.png"))

    def test_in_english_the_class_is_worded_in_english_and_the_row_limit_is_the_servers(self):
        self.driver.quit()
        self.driver = d = chromium("en-US")
        self.server.close()
        self.server = Server(ARGS.program, self.folder, site=ARGS.site, extra=["--max-rows", "2"])
        page = self.page = BenchPage(d, self.server.port)
        page.open()
        page.wait(lambda: page.find("signInTitle").text == "Sign in to a class")
        self.assertEqual(page.find("signInButton").text, "Sign in")
        code = page.find("signInCode")
        code.send_keys("AAAA-AAAA-AAAA")
        page.click(page.find("signInButton"))
        page.wait(lambda: page.find("signInProblem").text != "")
        self.assertEqual(page.find("signInProblem").text,
                         "Wrong code: no student of the class has this code. Check the code on the sheet")
        code.clear()
        code.send_keys(self.codes["<img src=x onerror=alert(1)>"])
        page.click(page.find("signInButton"))
        page.wait(lambda: page.find("r1in").get_attribute("value") == "hidden")
        self.assertEqual(page.find("handIn").text, "Hand in")

        page.switch_on()
        page.record(1)
        page.record(2)
        # The third is over the limit this server was started with.
        d.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "r")
        page.wait(lambda: page.find("errorBox").get_attribute("open") is not None)
        self.assertEqual(page.find("errorBoxText").text, "The protocol already has 2 rows: the class server records no more")
        page.click(page.find("errorBoxOk"))
        self.assertEqual(page.rows_shown(), 2)

        # Two rows are not the exercise: the server's reasons come in English too.
        page.click(page.find("handIn"))
        page.wait(lambda: "handed in" in page.status())
        status = page.status()
        self.assertTrue(status.startswith("The work is handed in but not accepted: "), status)
        reasons = status.split(": ", 1)[1]
        d.save_screenshot(os.path.join(ARGS.screenshot_dir or self.tmp, "class-page-en.png"))
        russian = russian_texts(d)
        # As on the bench page alone (web/browser-test.py), and the student's group.
        self.assertEqual(sorted(set(russian)), ["Rн, Ω", "Разделитель / Separator", "Русский", "ЭТ-21", "Язык / Language"])
        self.assertTrue(reasons and not any("\u0400" <= c <= "\u04ff" for c in reasons), reasons)

        self.server.stop()
        d.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "r")
        page.wait(lambda: page.find("classNotice").text != "", timeout=5)
        self.assertEqual(page.find("classNotice").text,
                         "The class server cannot be reached: nothing was recorded. Check the network and try again")
        # Switched to Russian, the notice is worded again.
        Select(page.find("language")).select_by_value("ru")
        self.assertEqual(page.find("classNotice").text,
                         "Сервер класса недоступен: ничего не записано. Проверьте сеть и повторите")
        self.assertEqual(page.find("handIn").text, "Сдать работу")
        d.save_screenshot(os.path.join(ARGS.screenshot_dir or self.tmp, "class-page-switched.png"))

    def test_a_note_edited_on_the_page_is_the_servers(self):
        d, page = self.driver, self.page
        page.sign_in(self.codes["<img src=x onerror=alert(1)>"])
        page.switch_on()
        page.record(1)
        page.record(2)
        t = teacher(self.server.port)
        notes = lambda: [r["note"] for r in t.call("GET", "/api/teacher/students/1/rows")[1]["rows"]]  # noqa: E731
        editor = lambda row: d.find_element(By.CSS_SELECTOR, f'#measurements input[type=text][data-row="{row}"]')  # noqa: E731
        editor(1).send_keys("лампа мигала", Keys.TAB)
        page.wait(lambda: notes() == ["", "лампа мигала"])
        self.assertEqual(editor(1).get_attribute("aria-invalid"), None)
        # Longer than a row holds: the server refuses it, the page says so and marks the editor.
        editor(0).send_keys("я" * 101, Keys.TAB)
        page.wait(lambda: "примечание строки 1" in d.find_element(By.ID, "classNotice").text)
        self.assertEqual(editor(0).get_attribute("aria-invalid"), "true")
        self.assertEqual(notes(), ["", "лампа мигала"])
        # Opened again, the page shows the notes the server keeps.
        page.open()
        page.wait(lambda: page.rows_shown() == 2)
        self.assertEqual([editor(i).get_attribute("value") for i in (0, 1)], ["", "лампа мигала"])
        # No server: said, not saved.
        self.server.stop()
        editor(0).send_keys("потом", Keys.TAB)
        page.wait(lambda: "недоступен" in d.find_element(By.ID, "classNotice").text, timeout=5)
        self.assertEqual(editor(0).get_attribute("aria-invalid"), "true")
        d.save_screenshot(os.path.join(ARGS.screenshot_dir or self.tmp, "class-page-note.png"))

    def test_rows_deleted_on_the_page_keep_their_notes_on_the_servers_rows(self):
        d, page = self.driver, self.page
        page.sign_in(self.codes["<img src=x onerror=alert(1)>"])
        page.switch_on()
        # Three rows at 180, 179 and 178 V (a step of the slider each), told apart by U1.
        for rows in (1, 2, 3):
            if rows > 1:
                before = page.readings()[0]
                page.find("U1track").send_keys(Keys.ARROW_UP)
                page.wait(lambda: page.readings()[0] != before)
            page.record(rows)
        t = teacher(self.server.port)
        stored = lambda: t.call("GET", "/api/teacher/students/1/rows")[1]["rows"]  # noqa: E731
        notes = lambda: [r["note"] for r in stored()]  # noqa: E731
        voltages = {r["labels"][0]: r["number"] for r in stored()}
        self.assertEqual(len(voltages), 3)
        column = [th.text for th in d.find_elements(By.CSS_SELECTOR, "#measurements thead th")].index("U1, В")
        # The server's number of each row the page shows, read off its U1.
        shown = lambda: [voltages.get(line.find_elements(By.TAG_NAME, "td")[column].text)  # noqa: E731
                         for line in d.find_elements(By.CSS_SELECTOR, "#measurements tbody tr")]
        undo = lambda: d.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "z")  # noqa: E731
        keeps = "Сервер класса хранит все записанные строки"

        page.click(d.find_element(By.CSS_SELECTOR, '#measurements input.pick[data-row="0"]'))
        page.click(page.find("deleteRows"))
        page.wait(lambda: shown() == [2, 3])
        self.assertIn(keeps, page.status())
        page.find_note(0).send_keys("первая после удаления", Keys.TAB)
        page.wait(lambda: notes() == ["", "первая после удаления", ""])

        # A row recorded now joins the page's rows; the deleted one stays away.
        # The row is the server's of the state sent with it: no answer to the step is waited for.
        page.find("U1track").send_keys(Keys.ARROW_UP)
        d.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "r")
        page.wait(lambda: len(stored()) == 4)
        voltages = {r["labels"][0]: r["number"] for r in stored()}
        page.wait(lambda: shown() == [2, 3, 4])
        self.assertEqual(page.find_note(0).get_attribute("value"), "первая после удаления")

        # Undone: the row recorded, the note (on the server too), the deletion; row 1 is back as row 1.
        undo()
        page.wait(lambda: shown() == [2, 3])
        undo()
        page.wait(lambda: notes() == ["", "", "", ""])
        undo()
        page.wait(lambda: shown() == [1, 2, 3])
        page.find_note(0).send_keys("снова первая", Keys.TAB)
        page.wait(lambda: notes() == ["снова первая", "", "", ""])

        # A new protocol leaves the server's rows there; undone, each row has its number again.
        page.click(page.find("newProtocol"))
        page.wait(lambda: page.rows_shown() == 0)
        self.assertIn(keeps, page.status())
        undo()
        page.wait(lambda: shown() == [1, 2, 3])
        page.find_note(2).send_keys("третья", Keys.TAB)
        page.wait(lambda: notes() == ["снова первая", "", "третья", ""])
        # Opened again, the page has the server's rows, all four.
        page.open()
        page.wait(lambda: page.rows_shown() == 4)
        self.assertEqual(shown(), [1, 2, 3, 4])
        d.save_screenshot(os.path.join(ARGS.screenshot_dir or self.tmp, "class-page-rows.png"))

    def test_a_tab_that_takes_the_protocol_over_sends_notes_to_the_servers_rows(self):
        d, page = self.driver, self.page
        page.sign_in(self.codes["<img src=x onerror=alert(1)>"])
        page.switch_on()
        for rows in (1, 2, 3):
            page.record(rows)
        page.click(d.find_element(By.CSS_SELECTOR, '#measurements input.pick[data-row="0"]'))
        page.click(page.find("deleteRows"))
        page.wait(lambda: page.rows_shown() == 2)
        first = d.current_window_handle
        d.switch_to.new_window("tab")
        page.open()
        page.wait(lambda: page.find("takeOver").is_displayed())
        # The first tab's change reaches the second, which then shows its rows.
        d.switch_to.window(first)
        page.find_note(0).send_keys("во второй", Keys.TAB)
        d.switch_to.window(d.window_handles[1])
        page.wait(lambda: page.rows_shown() == 2 and page.find_note(0).get_attribute("value") == "во второй")
        page.click(page.find("takeOver"))
        page.wait(lambda: not page.find("takeOver").is_displayed())
        page.find_note(1).send_keys("в третьей", Keys.TAB)
        t = teacher(self.server.port)
        notes = lambda: [r["note"] for r in t.call("GET", "/api/teacher/students/1/rows")[1]["rows"]]  # noqa: E731
        page.wait(lambda: notes() == ["", "во второй", "в третьей"])

    def test_the_students_calculation_goes_to_the_server_at_each_check_and_hand_in(self):
        # A class of shown values whose students compute the tables themselves.
        self.server.close()
        folder = os.path.join(self.tmp, "check")
        codes = init_class(ARGS.program, folder, [("Петрова Анна", "ЭТ-21")], hidden=False,
                           extra=["--results", "check"])
        self.server = Server(ARGS.program, folder, site=ARGS.site)
        d, page = self.driver, BenchPage(self.driver, self.server.port)
        page.sign_in(codes["Петрова Анна"])
        page.wait(lambda: d.find_element(By.ID, "checkCalculation").is_displayed())
        page.switch_on()  # the open circuit of the direct connection
        u1, i1 = (float(t.replace(",", ".")) for t in page.readings()[:2])
        page.record(1)
        z = f"{u1 / i1:.4g}".replace(".", ",")  # z 1хх from the row's own readings
        page.type_cell("z 1хх", z, Keys.CONTROL, Keys.ENTER)
        page.wait(lambda: page.status().startswith("Проверка 1"))
        page.wait(lambda: page.calculation_kept() == {"texts": {"z 1хх": z}, "checks": 1, "checked": ["z 1хх"]})
        self.assertEqual(page.marks(), {"z 1хх": "верно"})
        # A text typed after the check goes to the server with the hand-in.
        page.type_cell("R 1хх", "1,5")
        self.assertEqual(page.calculation_kept(), {"texts": {"z 1хх": z}, "checks": 1, "checked": ["z 1хх"]})
        page.hand_in()
        # The text typed after the check was not checked: no mark of it is kept.
        self.assertEqual(page.calculation_kept(), {"texts": {"z 1хх": z, "R 1хх": "1,5"}, "checks": 1,
                                                   "checked": ["z 1хх"]})
        # Opened again, the page has the server's rows and the calculation the server kept.
        page.open()
        page.wait(lambda: page.rows_shown() == 1)
        self.assertEqual(page.texts(), {"z 1хх": z, "R 1хх": "1,5"})
        # The marks as the student last saw them: the checked text marked, the later one not yet.
        self.assertEqual(page.marks(), {"z 1хх": "верно", "R 1хх": None})
        self.assertEqual(d.find_element(By.ID, "calculationNote").text, "Расчёт студента; проверок: 1.")
        # The next check marks both, as before the reopening.
        page.check(2)
        self.assertEqual(page.marks(), {"z 1хх": "верно", "R 1хх": "неверно"})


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
