#!/usr/bin/env python3
"""A hand-in on twoport-class is kept as it was judged: rows recorded and a
calculation saved after it leave the ZIP, the teacher's protocol and
verdicts.csv as they were (twoport-readings --verify on the ZIP gives the
verdict the class view shows), the class view says the student is working
again, and the next hand-in replaces it. Under results hidden the student's
answer tells neither the share of values right nor whether it was reached.

    tests/server/handin-test.py --program build/dev/server/twoport-class \\
        --readings build/dev/tools/twoport-readings [unittest args]
"""
import argparse
import csv
import glob
import io
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classlib import (Server, Student, fetch_bytes, init_class, references, slipped, state, teacher,  # noqa: E402
                      whole_exercise)

PROGRAM = READINGS = None
DONE, MENDING, SHORT = "Иванов Иван", "Петрова Анна", "Сидоров Пётр"
NAMES = [(DONE, "ЭТ-21"), (MENDING, "ЭТ-21"), (SHORT, "ЭТ-22")]
FILES = {DONE: "Иванов_Иван.csv", MENDING: "Петрова_Анна.csv", SHORT: "Сидоров_Пётр.csv"}
REQUIRED = "95"
SLIPS = ["z 2кз", "B", "Zc2", "g", "η №9"]   # 5 % over: 61 of 66 right, below 95 %


class HandInCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="twoport-handin-")
        self.server = None

    def tearDown(self):
        if self.server:
            self.server.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def start(self, extra=(), site=None):
        folder = os.path.join(self.tmp, "class")
        codes = init_class(PROGRAM, folder, NAMES, extra=list(extra))
        self.server = Server(PROGRAM, folder, site=site)
        return {name: Student(self.server.port, code) for name, code in codes.items()}, teacher(self.server.port)

    def class_view(self, t):
        return {s["student"]: s for s in t.call("GET", "/api/teacher/class")[1]["students"]}

    def verify_zip(self, t, name, extra=(), columns=("verdict", "codes", "rows"), environment=None):
        """--verify --assignments on the unpacked ZIP: each student's verdict, reason codes and rows."""
        folder = os.path.join(self.tmp, name)
        with zipfile.ZipFile(io.BytesIO(fetch_bytes(self.server.port, t.cookie, "/api/teacher/protocols.zip"))) as z:
            z.extractall(folder)
        done = subprocess.run([READINGS, "--verify", folder, "--assignments", os.path.join(folder, "sheet.csv"),
                               "--format", "csv"] + list(extra), capture_output=True, text=True, env=environment)
        return {r["student"]: tuple(r[c] for c in columns) for r in csv.DictReader(io.StringIO(done.stdout))
                if r["verdict"] not in ("missing", "skipped")}, folder


class KeptTest(HandInCase):
    def test_rows_after_a_hand_in_leave_the_exports_as_judged(self):
        students, t = self.start()
        done, mending = students[DONE], students[MENDING]
        whole_exercise(done)
        self.assertEqual(done.call("POST", "/api/handin", {})[1]["verdict"], "accepted")
        # Two rows of a test, no load row: not accepted; then the whole exercise after it.
        for n, controls in enumerate((dict(load=False), dict(load=True, short=True))):
            self.assertEqual(mending.call("POST", "/api/rows", {"id": f"early-{n}", "state": state(**controls)})[0], 200)
        refused = mending.call("POST", "/api/handin", {})[1]
        self.assertEqual((refused["verdict"], refused["rows"]), ("not_accepted", 2))
        self.assertEqual(done.call("POST", "/api/rows", {"id": "after", "state": state(load=True, rheostat=30)})[0],
                         200)
        whole_exercise(mending)

        # The class view: each working again since a verdict that still stands.
        view = self.class_view(t)
        # (student, status, kept verdict, rows now, since the hand-in)
        table = [(DONE, "working_again", "accepted", 10, {"rows": 1, "calculation": False}),
                 (MENDING, "working_again", "not_accepted", 11, {"rows": 9, "calculation": False}),
                 (SHORT, "working", "", 0, None)]
        for name, status, verdict, rows, since in table:
            with self.subTest(student=name):
                s = view[name]
                self.assertEqual((s["status"], s["verdict"], s["rows"], s["since_hand_in"]),
                                 (status, verdict, rows, since))
        self.assertTrue(view[MENDING]["reasons"])
        me = done.call("GET", "/api/me")[1]
        self.assertEqual((me["verdict"], me["since_hand_in"]), ("accepted", {"rows": 1, "calculation": False}))
        after = [r["after_hand_in"] for r in t.call("GET", "/api/teacher/students/1/rows")[1]["rows"]]
        self.assertEqual(after, [False] * 9 + [True])

        # The ZIP holds the files handed in: --verify gives the verdicts shown, on the rows judged,
        # though the second student's rows now would be accepted.
        judged, folder = self.verify_zip(t, "first")
        self.assertEqual(judged, {DONE: ("accepted", "", "9"), MENDING: ("not_accepted", judged[MENDING][1], "2")})
        self.assertIn("no_load_row", judged[MENDING][1])
        self.assertFalse(os.path.exists(os.path.join(folder, FILES[SHORT])))
        served = {r["student"]: (r["verdict"], r["rows"])
                  for r in csv.DictReader(io.StringIO(t.call("GET", "/api/teacher/verdicts.csv")[1]))}
        self.assertEqual((served[DONE], served[MENDING]), (("accepted", "9"), ("not_accepted", "2")))
        grades = {r["Student"]: r["Grade"] for r in csv.DictReader(io.StringIO(t.call("GET", "/api/teacher/grades.csv")[1]))}
        self.assertEqual((grades[DONE], grades[MENDING]), ("1", "0"))
        # The teacher's copy is the file handed in; the rows as they stand are a file of their own.
        with open(os.path.join(folder, FILES[DONE]), encoding="utf-8", newline="") as f:
            zipped = f.read()
        self.assertEqual(t.call("GET", "/api/teacher/students/1/protocol.csv")[1], zipped)
        current = t.call("GET", "/api/teacher/students/1/current.csv")[1]
        self.assertEqual(data_rows(current), data_rows(zipped) + 1)

        # The next hand-in replaces the one kept.
        self.assertEqual(mending.call("POST", "/api/handin", {})[1]["verdict"], "accepted")
        s = self.class_view(t)[MENDING]
        self.assertEqual((s["status"], s["since_hand_in"], s["reasons"]), ("accepted", {"rows": 0, "calculation": False}, []))
        self.assertEqual(self.verify_zip(t, "second")[0][MENDING], ("accepted", "", "11"))


class HiddenTest(HandInCase):
    def test_a_hidden_class_is_told_no_share_and_the_teacher_sees_it(self):
        students, t = self.start(["--results", "hidden", "--require-calculation", REQUIRED])
        texts = {}
        for sid, name in ((1, DONE), (2, MENDING)):
            whole_exercise(students[name])
            texts[name] = references(READINGS, t.call("GET", f"/api/teacher/students/{sid}/protocol.csv")[1], self.tmp)
        wrong = dict(texts[MENDING])
        for cell in SLIPS:
            wrong[cell] = slipped(wrong[cell], 1.05)
        for name, calculation in ((DONE, texts[DONE]), (MENDING, wrong)):
            self.assertEqual(students[name].call("PUT", "/api/calculation", {"calculation": {"texts": calculation}})[0], 200)
        # The third records one load row and saves no calculation: its one cell is empty.
        self.assertEqual(students[SHORT].call("POST", "/api/rows", {"id": "load", "state": state(rheostat=50)})[0], 200)

        answers = {name: student.call("POST", "/api/handin", {})[1] for name, student in students.items()}
        # (student, the teacher's verdict, a text of the teacher's reasons, what the student is told)
        table = [(DONE, "accepted", None, "handed_in"),
                 (MENDING, "not_accepted", "в расчёте верно 61 из 66 ячеек (92.42 %)", "handed_in"),
                 (SHORT, "not_accepted", "в расчёте верно 0 из 1 ячеек (0 %)", "not_accepted")]
        view = self.class_view(t)
        for name, verdict, reason, told in table:
            with self.subTest(student=name):
                answer, me = answers[name], students[name].call("GET", "/api/me")[1]
                self.assertEqual((answer["verdict"], me["verdict"]), (told, told))
                for said in (answer, me):
                    self.assertNotIn("calculation_below", said["reason_codes"])
                    self.assertNotIn("calculation", said)
                    self.assertFalse(any("%" in r or "расчёт" in r for r in said["reasons"]), said["reasons"])
                self.assertEqual(view[name]["verdict"], verdict)
                self.assertEqual(any(reason in r for r in view[name]["reasons"]) if reason else view[name]["reasons"],
                                 True if reason else [], view[name]["reasons"])
        # Right and wrong values are told alike; the rows' own faults are told.
        self.assertEqual(answers[DONE], answers[MENDING])
        self.assertIn("missing_test", answers[SHORT]["reason_codes"])

        # A calculation mended after the hand-in: working again, the ZIP still the one judged.
        self.assertEqual(students[MENDING].call("PUT", "/api/calculation", {"calculation": {"texts": texts[MENDING]}})[0],
                         200)
        s = self.class_view(t)[MENDING]
        self.assertEqual((s["status"], s["verdict"], s["since_hand_in"]),
                         ("working_again", "not_accepted", {"rows": 0, "calculation": True}))
        judged = self.verify_zip(t, "kept", ["--require-calculation", REQUIRED])[0]
        self.assertEqual((judged[DONE][0], judged[MENDING][:2]), ("accepted", ("not_accepted", "calculation_below")))
        self.assertEqual(students[MENDING].call("POST", "/api/handin", {})[1], answers[DONE])
        self.assertEqual(self.class_view(t)[MENDING]["status"], "accepted")


class OlderHandInTest(HandInCase):
    def test_a_hand_in_an_older_server_kept_without_its_file(self):
        students, t = self.start(["--results", "hidden", "--require-calculation", REQUIRED])
        short = students[SHORT]
        self.assertEqual(short.call("POST", "/api/rows", {"id": "load", "state": state(rheostat=50)})[0], 200)
        self.assertEqual(short.call("POST", "/api/handin", {})[1]["verdict"], "not_accepted")
        # What a database of the schema before looks like once migrated: the verdict's texts alone.
        db = sqlite3.connect(os.path.join(self.tmp, "class", "class.sqlite"))
        with db:
            db.execute("UPDATE students SET handed_protocol = NULL, handed_rows = NULL, handed_calculation = NULL, "
                       "reason_codes = NULL")
        db.close()
        s = self.class_view(t)[SHORT]
        self.assertEqual((s["status"], s["since_hand_in"]), ("not_accepted", None))
        # Its file rebuilt from the rows; a reason of no code may be the share's: none told.
        judged = self.verify_zip(t, "older", ["--require-calculation", REQUIRED])[0]
        self.assertEqual((judged[SHORT][0], judged[SHORT][2]), ("not_accepted", "1"))
        me = short.call("GET", "/api/me")[1]
        self.assertEqual((me["verdict"], me["reasons"]), ("handed_in", []))


class LanguageTest(HandInCase):
    def test_the_exports_word_a_hand_ins_reasons_in_their_own_language(self):
        """Handed in in Russian, exported in English with English reasons, and
        the other way round; the command line's check of the ZIP in each
        language is the oracle."""
        students, t = self.start(site=english_site(self.tmp))
        told_in = {DONE: "ru", MENDING: "en"}
        for name, language in told_in.items():
            # Two rows of a test: tests missing, none under load, each reason with its test's name.
            for n, controls in enumerate((dict(load=False), dict(load=True, short=True))):
                self.assertEqual(students[name].call("POST", "/api/rows", {"id": f"r{n}", "state": state(**controls)})[0],
                                 200)
            told = students[name].call("POST", "/api/handin", {"language": language})[1]
            self.assertEqual(told["verdict"], "not_accepted")
        # (the reader's language, ?language, twoport-readings' environment, the verdict's word, a reason written out)
        table = [("ru", "", "C.UTF-8", "не принят", "нет опыта под нагрузкой"),
                 ("en", "?language=en", "en_US.UTF-8", "not accepted", "no test under load")]
        for language, query, locale, word, reason in table:
            with self.subTest(language=language):
                environment = dict(os.environ, LANG=locale, LC_ALL="", LANGUAGE="")
                oracle = self.verify_zip(t, "zip-" + language, columns=("reasons", "codes"), environment=environment)[0]
                view = {s["student"]: s for s in t.call("GET", "/api/teacher/class" + query)[1]["students"]}
                listing = {s["student"]: s for s in t.call("GET", "/api/teacher/students" + query)[1]["students"]}
                grades = {r["Student"]: r["Feedback"] for r in csv.DictReader(io.StringIO(
                    t.call("GET", "/api/teacher/grades.csv" + query)[1]))}
                for name in told_in:
                    reasons, codes = oracle[name]
                    self.assertIn(reason, reasons.split("; "))
                    self.assertEqual("; ".join(view[name]["reasons"]), reasons, name)
                    self.assertEqual("; ".join(listing[name]["reasons"]), reasons, name)
                    self.assertEqual(";".join(listing[name]["reason_codes"]), codes.replace("; ", ";"), name)
                    self.assertEqual(grades[name], f"{word}: {reasons}", name)
                    # The student too reads them in the language asked now.
                    self.assertEqual("; ".join(students[name].call("GET", "/api/me" + query)[1]["reasons"]), reasons)

    def test_a_hand_in_kept_in_one_language_alone_is_worded_from_its_codes_where_they_tell(self):
        """A hand-in judged before the reasons were worded in each language:
        a reason whose text takes nothing from the protocol in the reader's
        language, one that names the tests as its student was told it."""
        students, t = self.start(site=english_site(self.tmp))
        told_in = {DONE: "ru", MENDING: "en"}
        told = {}
        for name, language in told_in.items():
            for n, controls in enumerate((dict(load=False), dict(load=True, short=True))):
                self.assertEqual(students[name].call("POST", "/api/rows", {"id": f"r{n}", "state": state(**controls)})[0],
                                 200)
            told[name] = students[name].call("POST", "/api/handin", {"language": language})[1]
        db = sqlite3.connect(os.path.join(self.tmp, "class", "class.sqlite"))
        with db:
            db.execute("UPDATE students SET worded_reasons = NULL")
        db.close()
        # (student, the reader's ?language, the reason under load as read)
        table = [(DONE, "?language=en", "no test under load"), (DONE, "", "нет опыта под нагрузкой"),
                 (MENDING, "", "нет опыта под нагрузкой"), (MENDING, "?language=en", "no test under load")]
        for name, query, under_load in table:
            with self.subTest(student=name, query=query):
                view = {s["student"]: s for s in t.call("GET", "/api/teacher/class" + query)[1]["students"]}
                codes = told[name]["reason_codes"]
                self.assertEqual(codes[-1], "no_load_row")
                self.assertEqual(view[name]["reasons"], told[name]["reasons"][:-1] + [under_load])
        self.assertIn("нет опыта 1хх с C0", told[DONE]["reasons"])
        self.assertIn("no test 1OC with C0", told[MENDING]["reasons"])


def english_site(folder):
    """A site holding the server's English alone, made as the site's build makes it."""
    site = os.path.join(folder, "site")
    os.mkdir(site)
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    subprocess.run([sys.executable, os.path.join(root, "web", "translations-to-json.py"),
                    os.path.join(site, "translations-en.json")]
                   + glob.glob(os.path.join(root, "translations", "*_en.ts")), check=True)
    return site


def data_rows(protocol):
    """The rows of the protocol's table: the lines that begin with a row number."""
    return sum(1 for line in csv.reader(io.StringIO(protocol)) if line and line[0].isdigit())


def main():
    global PROGRAM, READINGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--readings", required=True)
    args, rest = parser.parse_known_args()
    PROGRAM, READINGS = os.path.abspath(args.program), os.path.abspath(args.readings)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
