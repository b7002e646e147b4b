#!/usr/bin/env python3
"""The teacher's side of twoport-class on loopback: every teacher route
refuses whom it must and changes nothing; the password, its change and
the idle timeout; codes re-issued and names changed; the closing time; the
exports. With --chromium, the teacher's page in headless Chromium while
three students work on the bench page (when --web holds the built site):
the statuses and reasons shown as text, axe-core clean, and the exports
checked by twoport-readings --verify.

    tests/server/teacher-test.py --program build/dev/server/twoport-class \\
        --readings build/dev/tools/twoport-readings --web web [--chromium] [--axe axe.min.js]
"""
import argparse
import csv
import glob
import io
import os
import re
import shutil
import sqlite3
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classlib import (PASSWORD, Server, Student, fetch_bytes, init_class, references, request, slipped, state, teacher,  # noqa: E402
                      whole_exercise)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from drawn import russian_texts  # noqa: E402

ARGS = None
HONEST = "Иванов Иван"
MISCALCULATED = "<script>alert(1)</script>"
NEVER = "=HYPERLINK(\"http://x\")<img src=x onerror=alert(1)>"
NAMES = [(HONEST, "ЭТ-21"), (MISCALCULATED, "ЭТ-21"), (NEVER, "ЭТ-22")]
# The students compute; a protocol with fewer than 95 % of its values right is not accepted.
CALCULATION = ["--results", "check", "--require-calculation", "95"]
SLIPS = ["z 2кз", "B", "Zc2", "g", "η №9"]   # the second student's wrong values, 5 % over
BELOW = "в расчёте верно 61 из 66 ячеек (92.42 %), а нужно не меньше 95 %"   # the reason of those, as the class check words it
NOTE = "<img src=x onerror=alert(2)><b>note</b>"
# The names list may carry an ID number and an e-mail after the group.
LISTED = [(HONEST, "ЭТ-21\t=1+1\tiv@example.org"), (MISCALCULATED, "ЭТ-21"), (NEVER, "ЭТ-22\t\tnever@example.org")]


def dump(folder):
    db = sqlite3.connect(os.path.join(folder, "class.sqlite"))
    try:
        # Sessions' time seen moves on a read; everything else must stand.
        return [line for line in db.iterdump() if "INSERT INTO \"sessions\"" not in line]
    finally:
        db.close()


class TeacherCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="twoport-teacher-")
        self.folder = os.path.join(self.tmp, "class")
        self.servers = []

    def tearDown(self):
        for s in self.servers:
            s.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def make(self, names=NAMES, extra=()):
        codes = init_class(ARGS.program, self.folder, names, extra=extra)
        self.names_file = self.folder + "-names.txt"   # as init_class writes it
        # The hand-out marks a name a spreadsheet would run as a formula.
        self.codes = {name[1:] if name.startswith("'") else name: code for name, code in codes.items()}
        return self.codes

    def site(self):
        """A copy of --web with its English: the server words its answers in
        English from the site's translations."""
        site = os.path.join(self.tmp, "site")
        shutil.copytree(ARGS.web, site)
        english = os.path.join(site, "translations-en.json")
        if not os.path.exists(english):   # the page's source folder: its English made as the site's build makes it
            root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
            subprocess.run([sys.executable, os.path.join(root, "web", "translations-to-json.py"), english]
                           + glob.glob(os.path.join(root, "translations", "*_en.ts")), check=True)
        return site

    def serve(self, **kw):
        server = Server(ARGS.program, self.folder, **kw)
        self.servers.append(server)
        return server

    def verify(self, folder, sheet):
        return subprocess.run([ARGS.readings, "--verify", folder, "--assignments", sheet, "--format", "csv",
                               "--require-calculation", "95"], capture_output=True, text=True)


class RoutesTest(TeacherCase):
    def test_every_teacher_route_refuses_without_the_teachers_session_and_changes_nothing(self):
        codes = self.make()
        server = self.serve()
        port = server.port
        a = Student(port, codes[HONEST])
        self.assertEqual(a.call("POST", "/api/rows", {"id": "a-1", "state": state()})[0], 200)
        t = teacher(port)
        routes = [
            ("GET", "/api/teacher/me", None), ("GET", "/api/teacher/class", None),
            ("GET", "/api/teacher/students", None), ("GET", "/api/teacher/students/1/rows", None),
            ("GET", "/api/teacher/students/1/protocol.csv", None), ("GET", "/api/teacher/students/1/current.csv", None),
            ("GET", "/api/teacher/students/1/derived", None),
            ("PUT", "/api/teacher/students/1/mark", {"mark": "5", "comment": "x"}),
            ("PUT", "/api/teacher/students/1", {"student": "Other", "group": "g"}),
            ("POST", "/api/teacher/students/1/code", {}),
            ("POST", "/api/teacher/students", {"student": "New", "group": "g"}),
            ("POST", "/api/teacher/students/1/remove", {}),
            ("PUT", "/api/teacher/closing", {"closes_at": 1}),
            ("GET", "/api/teacher/grades.csv", None), ("GET", "/api/teacher/verdicts.csv", None),
            ("GET", "/api/teacher/protocols.zip", None), ("POST", "/api/teacher/signout", {}),
        ]
        student_value = a.cookie.split("=", 1)[1]
        callers = {
            "no session": ({}, 401),
            "a student's session": ({"Cookie": a.cookie, "X-CSRF-Token": a.csrf}, 401),
            "a student's token as the teacher's cookie": (
                {"Cookie": "twoport_teacher=" + student_value, "X-CSRF-Token": a.csrf}, 403),
            "a forged teacher's cookie": ({"Cookie": "twoport_teacher=" + "0" * 64, "X-CSRF-Token": t.csrf}, 401),
        }
        before = dump(self.folder)
        for method, path, body in routes:
            for who, (headers, status) in callers.items():
                with self.subTest(route=f"{method} {path}", caller=who):
                    self.assertEqual(request(port, method, path, body, headers)[0], status)
            if method != "GET":
                for who, headers in {"no token": {"Cookie": t.cookie},
                                     "a forged token": {"Cookie": t.cookie, "X-CSRF-Token": "f" * 64},
                                     "a student's token": {"Cookie": t.cookie, "X-CSRF-Token": a.csrf}}.items():
                    with self.subTest(route=f"{method} {path}", caller=who):
                        self.assertEqual(request(port, method, path, body, headers)[0], 403)
        self.assertEqual(dump(self.folder), before)
        # And the teacher, with the token, is let through.
        self.assertEqual(t.call("GET", "/api/teacher/class")[0], 200)
        self.assertEqual(t.call("PUT", "/api/teacher/students/1/mark", {"mark": "5", "comment": ""})[0], 200)

    def test_the_page_is_reached_at_slash_teacher(self):
        self.make()
        site = os.path.join(self.tmp, "site")
        shutil.copytree(ARGS.web, site)
        server = self.serve(site=site)
        status, _, response = request(server.port, "GET", "/teacher")
        self.assertEqual((status, response.getheader("Location")), (303, "/teacher.html"))
        status, body, response = request(server.port, "GET", "/teacher.html")
        self.assertEqual(status, 200)
        self.assertNotIn("unsafe-inline", response.getheader("Content-Security-Policy"))
        self.assertNotIn("<script>", body)      # no inline script: the module from its file alone
        self.assertNotIn("style=", body)


class PasswordAndFilesTest(TeacherCase):
    def test_passwd_replaces_the_password_and_ends_the_teachers_sessions(self):
        self.make()
        server = self.serve()
        t = teacher(server.port)
        new = os.path.join(self.tmp, "new.pw")
        with open(new, "w") as f:
            f.write("another-password-2\n")
        done = subprocess.run([ARGS.program, "passwd", self.folder, "--password-file", new], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(t.call("GET", "/api/teacher/class")[0], 401)
        self.assertEqual(request(server.port, "POST", "/api/teacher/signin", {"password": PASSWORD})[0], 401)
        self.assertEqual(request(server.port, "POST", "/api/teacher/signin", {"password": "another-password-2"})[0], 200)
        db = sqlite3.connect(os.path.join(self.folder, "class.sqlite"))
        stored = db.execute("SELECT value FROM meta WHERE key = 'teacher_password'").fetchone()[0]
        self.assertTrue(stored.startswith("$argon2id$"), stored)
        self.assertNotIn("another-password-2", stored)
        with open(new, "w") as f:
            f.write("short\n")
        done = subprocess.run([ARGS.program, "passwd", self.folder, "--password-file", new], capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)

    def test_the_database_and_folder_are_the_owners_alone_and_the_log_holds_no_secret(self):
        codes = self.make()
        for path in (self.folder, os.path.join(self.folder, "class.sqlite"), os.path.join(self.folder, "handout.csv")):
            with self.subTest(path=path):
                self.assertEqual(stat.S_IMODE(os.stat(path).st_mode) & 0o077, 0)
        server = self.serve()
        t = teacher(server.port)
        request(server.port, "POST", "/api/teacher/signin", {"password": "wrong-password-9"})
        new_code = t.call("POST", "/api/teacher/students/1/code", {})[1]["code"]
        t.call("GET", "/api/teacher/grades.csv")
        server.stop()
        log = server.stderr()
        self.assertIn("POST /api/teacher/students/1/code 200", log)
        for secret in [PASSWORD, "wrong-password-9", new_code, codes[HONEST], t.cookie.split("=", 1)[1], t.csrf]:
            self.assertNotIn(secret, log)

    def test_an_idle_teachers_session_ends(self):
        self.make()
        server = self.serve(extra=["--teacher-idle", "1"])
        t = teacher(server.port)
        self.assertEqual(t.call("GET", "/api/teacher/class")[0], 200)
        time.sleep(1.5)
        self.assertEqual(t.call("GET", "/api/teacher/class")[0], 401)


class ChangesTest(TeacherCase):
    def test_a_code_reissued_and_a_name_changed_keep_everyone_elses_variant_and_code(self):
        codes = self.make()
        server = self.serve()
        t = teacher(server.port)
        before = {s["id"]: s for s in t.call("GET", "/api/teacher/students")[1]["students"]}
        old = Student(server.port, codes[HONEST])
        new_code = t.call("POST", "/api/teacher/students/1/code", {})[1]["code"]
        self.assertEqual(old.call("GET", "/api/me")[0], 401)       # the session ended with the code
        self.assertEqual(request(server.port, "POST", "/api/signin", {"code": codes[HONEST]})[0], 401)
        self.assertEqual(Student(server.port, new_code).me["student"], HONEST)
        self.assertEqual(t.call("PUT", "/api/teacher/students/2",
                                {"student": "Петрова Анна", "group": "ЭТ-23", "id_number": "777", "email": ""})[0], 200)
        # A name another student of that group has is refused.
        self.assertEqual(t.call("PUT", "/api/teacher/students/3", {"student": "Петрова Анна", "group": "ЭТ-23"})[0], 400)
        after = {s["id"]: s for s in t.call("GET", "/api/teacher/students")[1]["students"]}
        self.assertEqual((after[2]["student"], after[2]["group"]), ("Петрова Анна", "ЭТ-23"))
        for id in (1, 2, 3):
            self.assertEqual((after[id]["variant"], after[id]["values"]), (before[id]["variant"], before[id]["values"]))
        self.assertEqual(Student(server.port, codes[NEVER]).me["student"], NEVER)
        self.assertEqual(Student(server.port, codes[MISCALCULATED]).me["student"], "Петрова Анна")

    def test_a_student_added_gets_the_next_variant_of_the_draw_and_one_removed_takes_only_their_own(self):
        codes = self.make()
        server = self.serve()
        t = teacher(server.port)
        honest = Student(server.port, codes[HONEST])
        honest.call("POST", "/api/rows", {"id": "h-1", "state": state()})
        before = {s["id"]: s for s in t.call("GET", "/api/teacher/students")[1]["students"]}
        status, added = t.call("POST", "/api/teacher/students", {"student": "Сидоров Пётр", "group": "ЭТ-22"})
        self.assertEqual((status, added["id"], added["variant"]), (200, 4, 4))
        self.assertEqual(Student(server.port, added["code"]).me["student"], "Сидоров Пётр")
        # The oracle: --assign over the list with the new name at its end, the same seed.
        names = os.path.join(self.tmp, "four.txt")
        with open(names, "w", encoding="utf-8") as f:
            f.write("".join(f"{n}\t{g}\n" for n, g in NAMES + [("Сидоров Пётр", "ЭТ-22")]))
        assigned = os.path.join(self.tmp, "assigned")
        subprocess.run([ARGS.readings, "--names", names, "--assign", assigned, "--seed", "7"], check=True,
                       capture_output=True)
        with open(os.path.join(assigned, "sheet.csv"), encoding="utf-8", newline="") as f:
            sheet = list(csv.DictReader(f))
        listed = {s["id"]: s for s in t.call("GET", "/api/teacher/students")[1]["students"]}
        as_numbers = lambda values: [float(v.replace(",", ".")) for v in values]  # noqa: E731
        self.assertEqual(as_numbers(listed[4]["values"]),
                         as_numbers([sheet[3][k] for k in ("R1", "L1", "R", "C1")]))
        self.assertEqual(t.call("POST", "/api/teacher/students", {"student": "Сидоров Пётр", "group": "ЭТ-22"})[0], 400)
        # The removed student's rows and code go; the others' stay.
        self.assertEqual(t.call("POST", "/api/teacher/students/2/remove", {})[0], 200)
        self.assertEqual(request(server.port, "POST", "/api/signin", {"code": codes[MISCALCULATED]})[0], 401)
        after = {s["id"]: s for s in t.call("GET", "/api/teacher/students")[1]["students"]}
        self.assertEqual(sorted(after), [1, 3, 4])
        for id in (1, 3):
            self.assertEqual((after[id]["variant"], after[id]["values"]), (before[id]["variant"], before[id]["values"]))
        self.assertEqual(honest.call("GET", "/api/me")[1]["rows"], 1)
        self.assertEqual(Student(server.port, codes[NEVER]).me["student"], NEVER)
        # A student added after a removal gets a variant no one had.
        self.assertEqual(t.call("POST", "/api/teacher/students", {"student": "Новая", "group": ""})[1]["variant"], 5)

    def test_no_hand_in_after_the_closing_time(self):
        codes = self.make()
        server = self.serve()
        t = teacher(server.port)
        a = Student(server.port, codes[HONEST])
        a.call("POST", "/api/rows", {"id": "a-1", "state": state()})
        self.assertEqual(t.call("PUT", "/api/teacher/closing", {"closes_at": int(time.time() * 1000) + 3_600_000})[0], 200)
        self.assertEqual(a.call("POST", "/api/handin", {})[0], 200)
        self.assertEqual(t.call("PUT", "/api/teacher/closing", {"closes_at": int(time.time() * 1000) - 1000})[0], 200)
        status, reply = a.call("POST", "/api/handin", {})
        self.assertEqual((status, reply.get("refused")), (409, "closed"))
        self.assertEqual(t.call("PUT", "/api/teacher/closing", {"closes_at": "tomorrow"})[0], 400)
        self.assertEqual(t.call("PUT", "/api/teacher/closing", {"closes_at": None})[0], 200)
        self.assertEqual(a.call("POST", "/api/handin", {})[0], 200)


class ExportsTest(TeacherCase):
    def work(self, server):
        """The honest student computes every value right; the other does the
        whole exercise but gets five values wrong."""
        t = teacher(server.port)
        honest = Student(server.port, self.codes[HONEST])
        whole_exercise(honest)
        miscalculated = Student(server.port, self.codes[MISCALCULATED])
        whole_exercise(miscalculated, note=NOTE)
        for student, sid, slips in ((honest, 1, []), (miscalculated, 2, SLIPS)):
            texts = references(ARGS.readings, t.call("GET", f"/api/teacher/students/{sid}/protocol.csv")[1], self.tmp)
            for name in slips:
                texts[name] = slipped(texts[name], 1.05)
            self.assertEqual(student.call("PUT", "/api/calculation", {"calculation": {"texts": texts, "checks": 1}})[0],
                             200)
        self.assertEqual(honest.call("POST", "/api/handin", {})[1]["verdict"], "accepted")
        verdict = miscalculated.call("POST", "/api/handin", {})[1]
        # Not accepted for the calculation alone: every test is there.
        self.assertEqual((verdict["verdict"], verdict["reason_codes"]), ("not_accepted", ["calculation_below"]))
        self.assertEqual(verdict["calculation"]["wrong_cells"], SLIPS)
        return verdict["reasons"]

    def check_exports(self, t, reasons):
        status, grades = t.call("GET", "/api/teacher/grades.csv")
        self.assertEqual(status, 200)
        rows = list(csv.reader(io.StringIO(grades)))
        self.assertEqual(rows[0], ["ID number", "Email address", "Student", "Group", "Grade", "Feedback"])
        self.assertEqual(len(rows), 4)
        self.assertEqual(rows[1], ["'=1+1", "iv@example.org", HONEST, "ЭТ-21", "1", "принят"])
        self.assertEqual(rows[2], ["", "", MISCALCULATED, "ЭТ-21", "0", "не принят: " + "; ".join(reasons)])
        self.assertEqual(rows[3], ["", "never@example.org", "'" + NEVER, "ЭТ-22", "", "нет протокола"])
        plain_grades = grades
        # The feedback in the language asked for, the reasons of a Russian hand-in too.
        english = ["the calculation has 61 of 66 cells right (92.42 %), and at least 95 % is required"]
        for query, accepted, refused, missing, worded_reasons in (
                ("", "принят", "не принят", "нет протокола", reasons),
                ("?language=ru", "принят", "не принят", "нет протокола", reasons),
                ("?language=en", "accepted", "not accepted", "no protocol", english)):
            with self.subTest(query=query):
                worded = list(csv.reader(io.StringIO(t.call("GET", "/api/teacher/grades.csv" + query)[1])))
                self.assertEqual([row[5] for row in worded[1:]],
                                 [accepted, refused + ": " + "; ".join(worded_reasons), missing])
        t.call("PUT", "/api/teacher/students/2/mark", {"mark": "", "comment": "переделать"})
        t.call("PUT", "/api/teacher/students/3/mark", {"mark": "2", "comment": ""})
        rows = list(csv.reader(io.StringIO(t.call("GET", "/api/teacher/grades.csv")[1])))
        self.assertEqual(rows[2][4:], ["0", "не принят: " + "; ".join(reasons) + "; переделать"])
        self.assertEqual(rows[3][4:], ["2", "нет протокола"])

        status, zipped, response = request(t.port, "GET", "/api/teacher/protocols.zip", headers={"Cookie": t.cookie})
        self.assertEqual((status, response.getheader("Content-Type")), (200, "application/zip"))
        connection_bytes = fetch_bytes(t.port, t.cookie, "/api/teacher/protocols.zip")
        folder = os.path.join(self.tmp, "zip")
        with zipfile.ZipFile(io.BytesIO(connection_bytes)) as z:
            self.assertIsNone(z.testzip())
            names = sorted(z.namelist())
            z.extractall(folder)
        self.assertEqual(len(names), 3, names)          # two protocols handed in and the sheet
        self.assertIn("sheet.csv", names)
        checked = self.verify(folder, os.path.join(folder, "sheet.csv"))
        self.assertEqual(checked.returncode, 3, checked.stderr)
        verdicts = {row["student"]: row for row in csv.DictReader(io.StringIO(checked.stdout))}
        self.assertEqual(verdicts[HONEST]["verdict"], "accepted")
        self.assertEqual(verdicts[MISCALCULATED]["verdict"], "not_accepted")
        self.assertEqual(verdicts[MISCALCULATED]["reasons"], "; ".join(reasons))
        self.assertEqual(verdicts[MISCALCULATED]["codes"], "calculation_below")
        self.assertEqual(verdicts[MISCALCULATED]["calculation_wrong_cells"], "; ".join(SLIPS))
        # The grades as the class check gives them for the ZIP and the names list.
        moodle = subprocess.run([ARGS.readings, "--verify", folder, "--assignments", os.path.join(folder, "sheet.csv"),
                                 "--names", self.names_file, "--grades", "moodle", "--require-calculation", "95"],
                                capture_output=True, text=True)
        self.assertEqual(moodle.stdout, plain_grades.replace("\r\n", "\n"), moodle.stderr)  # text mode reads CRLF as LF
        status, sheet = t.call("GET", "/api/teacher/verdicts.csv")
        self.assertEqual(status, 200)
        served = sorted(sheet.replace("\r\n", "\n").splitlines())
        local = sorted(checked.stdout.replace("\r\n", "\n").replace(folder + "/", "").splitlines())
        self.assertEqual(served, local)

        # One reading changed in the honest protocol: refused.
        honest_file = os.path.join(folder, "Иванов_Иван.csv")
        with open(honest_file, encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f))
        columns = next(r for r in rows if r and r[0] == "n")
        first = next(r for r in rows if r and r[0] == "1")
        i1 = columns.index("I1")
        value = float(first[i1].replace(",", "."))
        first[i1] = f"{value * 1.2:.2f}".replace(".", ",")   # a fifth more than the bench's I1
        with open(honest_file, "w", encoding="utf-8", newline="") as f:
            csv.writer(f, lineterminator="\r\n").writerows(rows)
        checked = self.verify(folder, os.path.join(folder, "sheet.csv"))
        verdicts = {row["student"]: row for row in csv.DictReader(io.StringIO(checked.stdout))}
        self.assertEqual(verdicts[HONEST]["verdict"], "not_accepted", checked.stdout)

    def test_grades_zip_and_verdicts_agree_with_the_server_and_the_class_check(self):
        self.make(LISTED, extra=CALCULATION)
        server = self.serve(site=self.site())
        reasons = self.work(server)
        t = teacher(server.port)
        self.check_exports(t, reasons)
        view = {s["student"]: s for s in t.call("GET", "/api/teacher/class")[1]["students"]}
        self.assertEqual([view[n]["status"] for n in (HONEST, MISCALCULATED, NEVER)],
                         ["accepted", "not_accepted", "not_signed_in"])
        self.assertEqual(view[MISCALCULATED]["reasons"], reasons)
        self.assertEqual([view[n]["calculation"] and view[n]["calculation"]["wrong"] for n in (HONEST, MISCALCULATED, NEVER)],
                         [0, 5, None])
        self.assertEqual((view[HONEST]["rows"], view[NEVER]["rows"], view[NEVER]["last_row"]), (9, 0, None))
        # The derived tables as the command line derives them from the protocol the teacher downloads.
        protocol = os.path.join(self.tmp, "honest.csv")
        with open(protocol, "w", encoding="utf-8", newline="") as f:
            f.write(t.call("GET", "/api/teacher/students/1/protocol.csv")[1])
        derived = subprocess.run([ARGS.readings, "--derive", protocol, "--format", "csv"], capture_output=True,
                                 text=True, check=True).stdout
        # The cells as a spreadsheet shows them: the text mark "'" is not part of the text.
        cells = {cell[1:] if cell.startswith("'") else cell for row in csv.reader(io.StringIO(derived)) for cell in row}
        tables = t.call("GET", "/api/teacher/students/1/derived")[1]["tables"]
        self.assertEqual(len(tables), 5)
        for table in tables:
            with self.subTest(table=table["title"]):
                self.assertTrue(table["title"] in cells, table["title"])
                self.assertTrue(table["rows"])
                for row in table["rows"]:
                    for cell in row:
                        self.assertTrue(cell["text"] in cells, cell["text"])
        self.assertEqual(t.call("GET", "/api/teacher/students/3/derived")[1]["tables"], [])


class EnglishPageTest(TeacherCase):
    """The teacher's page for a browser in English, and its language switch."""

    def setUp(self):
        super().setUp()
        if not ARGS.chromium:
            self.skipTest("without --chromium")
        from benchpage import chromium
        self.driver = chromium("en-US")

    def tearDown(self):
        if hasattr(self, "driver"):
            self.driver.quit()
        super().tearDown()

    def test_the_page_speaks_the_browsers_english_and_switches_to_russian(self):
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys
        from selenium.webdriver.support.ui import Select
        wait = lambda condition, timeout=20: PageTest.wait(self, condition, timeout)  # noqa: E731
        text = lambda id: self.driver.find_element(By.ID, id).text  # noqa: E731
        codes = self.make(extra=CALCULATION)
        server = self.serve(site=self.site())
        student = Student(server.port, codes[MISCALCULATED])
        for n, controls in enumerate((dict(load=False), dict(load=True, short=True))):
            student.call("POST", "/api/rows", {"id": f"i-{n}", "state": state(**controls)})
        d = self.driver
        d.get(f"http://127.0.0.1:{server.port}/teacher")
        wait(lambda: text("signinTitle") == "Teacher's sign-in")
        self.assertEqual((d.title, d.find_element(By.TAG_NAME, "html").get_attribute("lang")),
                         ("Class — the teacher's page", "en"))
        d.find_element(By.ID, "password").send_keys("wrong-password-9" + Keys.ENTER)
        wait(lambda: text("signinError") != "")
        self.assertEqual(text("signinError"), "Wrong password.")
        d.find_element(By.ID, "password").send_keys(PASSWORD + Keys.ENTER)
        wait(lambda: text("summary") != "")
        self.assertEqual(text("summary"),
                         "Students: 3; not signed in: 2, working: 1, handed in: 0, accepted: 0, not accepted: 0, working again: 0.")
        self.assertEqual([th.text for th in d.find_elements(By.CSS_SELECTOR, "th.group")], ["Group ЭТ-21", "Group ЭТ-22"])
        self.assertEqual([th.text for th in d.find_elements(By.CSS_SELECTOR, "#classTable thead th")],
                         ["Student", "Status", "Rows", "Last row", "Calculation", "Reasons", "Mark"])
        PageTest.check_axe(self)
        button = next(b for b in d.find_elements(By.CSS_SELECTOR, "#classTable th button") if b.text == MISCALCULATED)
        button.send_keys(Keys.ENTER)
        # Shown once the whole work is drawn: the tables come a moment before.
        wait(lambda: d.find_element(By.ID, "student").is_displayed())
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#derived table caption")), 5)
        self.assertEqual(text("studentState"), "Status: working; rows 2")
        # The tables are the server's, asked for in English.
        self.assertEqual(d.find_element(By.CSS_SELECTOR, "#derived table caption").text, "Input impedances")
        d.save_screenshot(os.path.join(ARGS.screenshots or self.tmp, "teacher-page-en.png"))
        russian = russian_texts(d)
        # Nothing in Russian but what the class's list holds, the cells' names (keys, never
        # translated), the switch that names itself in both and, with the model, the load
        # characteristic's axis (the desktop's "Rн" in English too).
        cells = teacher(server.port).call("GET", "/api/teacher/students/2/derived")[1]["calculation"]["cells"]
        self.assertTrue(cells)
        allowed = {f"{MISCALCULATED}, ЭТ-21, variant 2", "Group ЭТ-21", "Group ЭТ-22", HONEST, "ЭТ-21", "ЭТ-22",
                   "Русский", "Язык / Language", "Rн, Ω"} | {c["name"] for c in cells}
        self.assertEqual(sorted(set(russian) - allowed), [])
        self.assertIn("Group ЭТ-21", russian)
        # The grades the page's link gives, in the page's language: no one has handed in.
        feedback = lambda: [row[-1] for row in csv.reader(io.StringIO(d.execute_async_script(  # noqa: E731
            "fetch(document.getElementById('gradesLink').href).then(r => r.text()).then(arguments[0])")))][1:]
        self.assertEqual(feedback(), ["no protocol"] * 3)

        Select(d.find_element(By.ID, "language")).select_by_value("ru")
        wait(lambda: text("studentState") == "Состояние: работает; строк 2")
        wait(lambda: d.find_element(By.CSS_SELECTOR, "#derived table caption").text == "Входные сопротивления")
        self.assertEqual(text("classTitle"), "Студенты")
        self.assertEqual(d.find_element(By.TAG_NAME, "html").get_attribute("lang"), "ru")
        self.assertEqual(feedback(), ["нет протокола"] * 3)
        # The choice is kept over the browser's language.
        d.refresh()
        wait(lambda: text("summary").startswith("Студентов 3; не входил: 2"))
        # A hand-in in Russian, read on the page in English: its reasons in English.
        self.assertEqual(student.call("POST", "/api/handin", {"language": "ru"})[1]["verdict"], "not_accepted")
        wait(lambda: "не принят: 1" in text("summary"))
        # Read in one go: the table is drawn anew at each poll.
        reasons = lambda: d.execute_script(  # noqa: E731
            "return [...document.querySelectorAll('#classTable ul.reasons li')].map((li) => li.textContent)")
        self.assertIn("нет опыта под нагрузкой", reasons())
        Select(d.find_element(By.ID, "language")).select_by_value("en")
        wait(lambda: "no test under load" in reasons())
        self.assertEqual([r for r in reasons() if re.search("[а-яёА-ЯЁ]", r)], [])


class PageTest(ExportsTest):
    """The done-when run: the students on the bench page and the teacher on
    the teacher's page, each in a headless Chromium of their own. Where the
    site has no bench (the page's source folder, without its model built by
    cmake --preset web) the students call the API as the page does."""

    def setUp(self):
        super().setUp()
        if not ARGS.chromium:
            self.skipTest("without --chromium")
        from benchpage import chromium
        self.driver = chromium()      # the teacher's
        self.on_page = os.path.exists(os.path.join(ARGS.web, "bench-model.mjs"))
        if self.on_page:
            self.students = chromium()    # the students', one after another, emptied between them
        else:
            print(f"teacher-test: no bench built in {ARGS.web}: its students call the API", file=sys.stderr)

    def tearDown(self):
        for browser in ("driver", "students"):
            if hasattr(self, browser):
                getattr(self, browser).quit()
        super().tearDown()

    def table(self):
        """The class table as shown, read in one script: the polling may redraw it between two reads."""
        return self.driver.execute_script(
            "const rows = {};"
            "for (const tr of document.querySelectorAll('#classTable tbody tr')) {"
            "  const b = tr.querySelector('th button'); if (!b) continue;"
            "  rows[b.textContent] = [...tr.querySelectorAll('td')].map(td => td.innerText); }"
            "return rows;")

    def statuses(self):
        return {name: cells[0] for name, cells in self.table().items()}

    def type_calculation(self, page, t, sid, slips):
        """Every value of the student's tables typed into the page's editors:
        the references twoport-readings --verify gives for the rows the
        server recorded, in the page's decimal comma, those of `slips` 5 %
        over."""
        texts = references(ARGS.readings, t.call("GET", f"/api/teacher/students/{sid}/protocol.csv")[1], self.tmp)
        self.assertEqual(len(texts), 66)
        for name, text in texts.items():
            text = text.replace(".", ",")
            page.type_cell(name, slipped(text, 1.05) if name in slips else text)

    def work(self, server):
        """On the bench page: the honest student does the whole exercise and
        computes every value right; the other does it too, types a note to
        the first row and gets five values wrong; the third never starts.
        The teacher's page follows by itself.
        Gives the reasons the page said."""
        if not self.on_page:
            honest = Student(server.port, self.codes[HONEST])
            honest.call("POST", "/api/rows", {"id": "w-1", "state": state()})
            self.wait(lambda: self.statuses()[HONEST] == "работает", timeout=10)   # by itself, from the polling
            self.honest_rows, self.notes = "10", [NOTE] * 9
            return super().work(server)
        self.honest_rows, self.notes = "9", [NOTE] + [""] * 8
        from benchpage import BenchPage
        from selenium.webdriver.common.keys import Keys
        t = teacher(server.port)
        page = BenchPage(self.students, server.port)
        page.sign_in(self.codes[HONEST])
        page.switch_on()
        self.assertEqual(page.whole_exercise(), 9)
        self.wait(lambda: self.statuses()[HONEST] == "работает", timeout=10)   # by itself, from the polling
        self.type_calculation(page, t, 1, [])
        self.assertEqual(page.check(1), "Проверка 1: расчёт: 66 из 66 верно")
        self.assertEqual(page.hand_in(), "Работа сдана и принята")
        page.leave()

        page.sign_in(self.codes[MISCALCULATED])
        page.switch_on()
        self.assertEqual(page.whole_exercise(), 9)
        # The first row's note typed into its editor: the server's once it answers.
        notes = lambda: [r["note"] for r in t.call("GET", "/api/teacher/students/2/rows")[1]["rows"]]  # noqa: E731
        page.find_note(0).send_keys(NOTE, Keys.TAB)
        page.wait(lambda: notes() == self.notes)
        self.type_calculation(page, t, 2, SLIPS)
        self.assertEqual(page.check(1), "Проверка 1: расчёт: 61 из 66 верно; неверно: " + ", ".join(SLIPS))
        said = page.hand_in()
        # Not accepted for the calculation alone: every test is there.
        self.assertEqual(said, "Работа сдана, но не принята: " + BELOW)
        self.assertFalse(page.policy_breaches())
        self.students.save_screenshot(os.path.join(ARGS.screenshots or self.tmp, "student-not-accepted.png"))
        page.leave()
        return said.split(": ", 1)[1].split("; ")

    def check_axe(self):
        if ARGS.axe:
            from benchpage import axe_violations
            self.assertEqual(axe_violations(self.driver, ARGS.axe), [])

    def wait(self, condition, timeout=20):
        from selenium.webdriver.support.ui import WebDriverWait
        return WebDriverWait(self.driver, timeout).until(lambda d: condition())

    def test_grades_zip_and_verdicts_agree_with_the_server_and_the_class_check(self):
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys
        self.make(LISTED, extra=CALCULATION)
        server = self.serve(site=self.site())
        d = self.driver
        d.get(f"http://127.0.0.1:{server.port}/teacher")
        self.wait(lambda: d.find_element(By.ID, "password").is_displayed())
        d.find_element(By.ID, "password").send_keys(PASSWORD + Keys.ENTER)
        self.wait(lambda: d.find_element(By.ID, "view").is_displayed())
        table, status_of = self.table, self.statuses
        self.wait(lambda: status_of() == {HONEST: "не входил", MISCALCULATED: "не входил", NEVER: "не входил"})
        reasons = self.work(server)
        self.wait(lambda: status_of() == {HONEST: "принят", MISCALCULATED: "не принят", NEVER: "не входил"}, timeout=10)
        rows = table()
        self.assertEqual(rows[MISCALCULATED][4].split("\n"), reasons)
        self.assertEqual(rows[HONEST][1], self.honest_rows)
        self.assertEqual(rows[MISCALCULATED][3], "верно 61, неверно 5, пусто 0")
        # A poll that brings nothing new leaves the table as it is: the
        # teacher's place in it, and what a screen reader is reading, kept.
        polls = "return performance.getEntriesByType('resource').filter(e => e.name.endsWith('/api/teacher/class')).length"
        d.execute_script("document.querySelector('#classTable tbody tr').dataset.probe = 'kept'")
        before = d.execute_script(polls)
        self.wait(lambda: d.execute_script(polls) >= before + 2, timeout=10)
        self.assertEqual(d.execute_script("return document.querySelector('#classTable tbody tr').dataset.probe || ''"), "kept")
        groups = [th.text for th in d.find_elements(By.CSS_SELECTOR, "th.group")]
        self.assertEqual(groups, ["Группа ЭТ-21", "Группа ЭТ-22"])
        # The payloads are text: no element of theirs, no script run.
        self.assertEqual(d.find_elements(By.CSS_SELECTOR, "main img, main script"), [])
        self.assertFalse([e for e in d.get_log("browser") if "Content Security Policy" in e["message"]])
        # Filters, by keyboard.
        status_filter = d.find_element(By.ID, "statusFilter")
        status_filter.send_keys("не принят")
        self.wait(lambda: list(status_of()) == [MISCALCULATED])
        from selenium.webdriver.support.ui import Select
        Select(status_filter).select_by_value("")
        self.check_axe()
        d.save_screenshot(os.path.join(ARGS.screenshots or self.tmp, "teacher-class.png"))
        # One student's work, opened from the keyboard.
        button = next(b for b in d.find_elements(By.CSS_SELECTOR, "#classTable th button") if b.text == MISCALCULATED)
        button.send_keys(Keys.ENTER)
        self.wait(lambda: d.find_element(By.ID, "student").is_displayed())
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#rowsTable tbody tr")), 9)
        notes = [row.find_elements(By.TAG_NAME, "td")[4].text for row in d.find_elements(By.CSS_SELECTOR, "#rowsTable tbody tr")]
        self.assertEqual(notes, self.notes)
        # The student's own values beside the tables, the wrong ones marked, as text.
        marked = d.execute_script(
            "return [...document.querySelectorAll('#studentCalculation tbody tr')]"
            ".map(tr => [tr.querySelector('th').textContent, tr.lastElementChild.textContent]);")
        self.assertEqual([name for name, mark in marked if mark == "неверно"], SLIPS)
        self.assertEqual(len(marked), 66)
        self.assertEqual(d.find_elements(By.CSS_SELECTOR, "main img, main b, main script"), [])
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#derived table")), 5)
        self.check_axe()    # with one student's work open too
        self.assertIn(MISCALCULATED, d.find_element(By.ID, "studentTitle").text)
        # Printed: the student's rows and tables, not the class nor the forms (pdftotext reads the PDF).
        d.execute_script("document.body.classList.add('printing-student')")
        import base64
        pdf = os.path.join(ARGS.screenshots or self.tmp, "student.pdf")
        with open(pdf, "wb") as f:
            f.write(base64.b64decode(d.print_page()))
        printed = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
        self.assertIn(MISCALCULATED, printed)
        self.assertIn("Входные сопротивления", printed)
        self.assertNotIn("Добавить студента", printed)
        self.assertNotIn(HONEST, printed)
        d.execute_script("document.body.classList.remove('printing-student')")
        d.find_element(By.ID, "comment").send_keys("переделать")
        d.find_element(By.CSS_SELECTOR, "#markForm button").click()
        self.wait(lambda: d.find_element(By.ID, "studentMessage").text == "Оценка сохранена.")
        d.save_screenshot(os.path.join(ARGS.screenshots or self.tmp, "teacher-page.png"))
        t = teacher(server.port)
        kept = {x["student"]: x for x in t.call("GET", "/api/teacher/class")[1]["students"]}[MISCALCULATED]
        self.assertEqual((kept["mark"], kept["comment"]), ("", "переделать"))
        t.call("PUT", "/api/teacher/students/2/mark", {"mark": "", "comment": ""})
        self.check_exports(t, reasons)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--readings", required=True)
    parser.add_argument("--web", required=True, help="the page's source folder (web/)")
    parser.add_argument("--chromium", action="store_true")
    parser.add_argument("--axe", help="axe-core's axe.min.js: the page must pass it")
    parser.add_argument("--axe-if-present", help="the same, when the file is there (the suite's run)")
    parser.add_argument("--screenshots")
    ARGS, rest = parser.parse_known_args()
    ARGS.program, ARGS.readings = os.path.abspath(ARGS.program), os.path.abspath(ARGS.readings)
    if ARGS.axe and not os.path.exists(ARGS.axe):
        sys.exit(f"teacher-test: {ARGS.axe}: no axe-core (scripts/web-test.sh installs it)")
    if not ARGS.axe and ARGS.axe_if_present:
        if os.path.exists(ARGS.axe_if_present):
            ARGS.axe = ARGS.axe_if_present
        else:
            print(f"teacher-test: no {ARGS.axe_if_present}: the page is not checked with axe-core here", file=sys.stderr)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
