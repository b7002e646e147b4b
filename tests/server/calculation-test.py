#!/usr/bin/env python3
"""The student's own calculation on twoport-class: what a PUT may carry, the
hand-in judged on the server's own rows, the ZIP's protocols that
twoport-readings --verify judges the same, and one student's calculation
out of another's reach.

    tests/server/calculation-test.py --program build/dev/server/twoport-class \\
        --readings build/dev/tools/twoport-readings [unittest args]
"""
import argparse
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classlib import (Server, Student, fetch_bytes, init_class, references, request, slipped, state, teacher,  # noqa: E402
                      whole_exercise)

PROGRAM = READINGS = None
RIGHT, WRONG, IDLE = "Иванов Иван", "Петрова Анна", "Сидоров Пётр"
NAMES = [(RIGHT, "ЭТ-21"), (WRONG, "ЭТ-21"), (IDLE, "ЭТ-22")]
REQUIRED = "95"
TOLERANCE = "2 %, 1°"
# The cells the second student gets wrong (5 % over): one of each table, and the load row's;
# and one 1.5 % over, right within the class's 2 % (wrong within the default 1 %).
SLIPS = ["z 2кз", "Z1кз/Z2кз", "B", "Zc2", "η №9"]
NEAR = "Zc1"


class CalculationCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="twoport-calculation-")
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def start(self, name, extra, names=NAMES):
        folder = os.path.join(self.tmp, name)
        codes = init_class(PROGRAM, folder, names, extra=extra)
        server = Server(PROGRAM, folder)
        self.servers.append(server)
        return server, codes


class ValidationTest(CalculationCase):
    def test_a_calculation_is_refused_naming_its_member_and_changes_nothing(self):
        server, codes = self.start("check", ["--results", "check"])
        a = Student(server.port, codes[RIGHT])
        self.assertEqual((a.me["results"], a.me["tolerance"]), ("check", "1 %, 1°"))
        self.assertEqual(a.call("POST", "/api/rows", {"id": "load", "state": state(rheostat=50)})[0], 200)
        kept = {"texts": {"B": "49,8∠-21,4° Ом", "η №1": "25 %", "A": "1,48∠27°"}, "checks": 2, "checked": ["A", "B"]}
        self.assertEqual(a.call("PUT", "/api/calculation", {"calculation": kept})[0], 200)
        at_limit = {"texts": {"B": "1" * 80}, "checks": 0}
        # (what, calculation, status, the member the answer names)
        table = [
            ("an unknown cell", {"texts": {"Q": "1"}}, 400, "«Q»"),
            ("a load row not recorded", {"texts": {"η №2": "25"}}, 400, "«η №2»"),
            ("a control byte", {"texts": {"B": "49\u0007"}}, 400, "calculation.texts.B"),
            ("a C1 control", {"texts": {"B": "49\u0085"}}, 400, "calculation.texts.B"),
            ("a line break", {"texts": {"B": "49\n"}}, 400, "calculation.texts.B"),
            ("too long", {"texts": {"B": "1" * 81}}, 400, "calculation.texts.B"),
            ("a text not a string", {"texts": {"B": 49}}, 400, "calculation.texts.B"),
            ("texts not an object", {"texts": ["B", "49"]}, 400, "calculation.texts"),
            ("checks not a number", {"texts": {}, "checks": "2"}, 400, "calculation.checks"),
            ("checks below 0", {"texts": {}, "checks": -1}, 400, "calculation.checks"),
            ("checks not whole", {"texts": {}, "checks": 1.5}, 400, "calculation.checks"),
            ("marks of the client's", {"texts": {}, "marks": {"B": "right"}}, 400, "calculation.marks"),
            ("a cell checked without a text", {"texts": {"A": "1"}, "checked": ["A", "B"]}, 400, "«B»"),
            ("an unknown cell checked", {"texts": {"A": "1"}, "checked": ["Q"]}, 400, "«Q»"),
            ("checked not a list", {"texts": {"A": "1"}, "checked": "A"}, 400, "calculation.checked"),
            ("a checked name not a string", {"texts": {"A": "1"}, "checked": [1]}, 400, "calculation.checked"),
            ("not an object", "B=49", 400, "calculation"),
        ]
        for what, calculation, status, member in table:
            with self.subTest(what=what):
                got, reply = a.call("PUT", "/api/calculation", {"calculation": calculation})
                self.assertEqual(got, status, reply)
                self.assertIn(member, reply["error"])
        self.assertEqual(a.call("PUT", "/api/calculation", {})[0], 400)
        # More cells than a body may hold: the body's limit refuses them first.
        many = {"texts": {f"cell {n}": "1" for n in range(8000)}}
        self.assertEqual(a.call("PUT", "/api/calculation", {"calculation": many})[0], 413)
        self.assertEqual(a.call("GET", "/api/calculation")[1]["calculation"], kept)
        # A text of 80 bytes is a text still; an empty one is a cell left empty.
        self.assertEqual(a.call("PUT", "/api/calculation", {"calculation": at_limit})[0], 200)
        self.assertEqual(a.call("PUT", "/api/calculation", {"calculation": {"texts": {"B": "", "A": "1"}}})[0], 200)
        self.assertEqual(a.call("GET", "/api/calculation")[1]["calculation"], {"texts": {"A": "1"}, "checks": 0})

    def test_under_shown_no_calculation_is_kept(self):
        server, codes = self.start("shown", [])
        a = Student(server.port, codes[RIGHT])
        self.assertEqual((a.me["results"], a.me["tolerance"]), ("shown", "1 %, 1°"))
        status, reply = a.call("PUT", "/api/calculation", {"calculation": {"texts": {"B": "49"}, "checks": 0}})
        self.assertEqual((status, reply["refused"]), (409, "shown"))
        self.assertIsNone(a.call("GET", "/api/calculation")[1]["calculation"])

    def test_init_refuses_a_policy_it_cannot_keep(self):
        names = os.path.join(self.tmp, "names.txt")
        with open(names, "w", encoding="utf-8") as f:
            f.write("Иванов Иван\tЭТ-21\n")
        for extra, said in [(["--results", "all"], "--results"),
                            (["--results", "check", "--tolerance", "1 %"], "--tolerance"),
                            (["--results", "check", "--tolerance", "60 %, 1°"], "--tolerance"),
                            (["--tolerance", "2 %, 1°"], "--tolerance"),
                            (["--require-calculation", "90"], "--require-calculation"),
                            (["--results", "check", "--require-calculation", "101"], "--require-calculation")]:
            with self.subTest(extra=extra):
                folder = os.path.join(self.tmp, "refused")
                done = subprocess.run([PROGRAM, "init", folder, "--names", names, "--password-file", names] + extra,
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn(said, done.stderr)
                self.assertFalse(os.path.exists(os.path.join(folder, "class.sqlite")))


class HandInTest(CalculationCase):
    def test_the_server_judges_the_calculation_and_the_zip_is_judged_the_same(self):
        server, codes = self.start("class", ["--results", "check", "--tolerance", TOLERANCE,
                                             "--require-calculation", REQUIRED])
        right, wrong = Student(server.port, codes[RIGHT]), Student(server.port, codes[WRONG])
        t = teacher(server.port)
        texts = {}
        for student, sid in ((right, 1), (wrong, 2)):
            whole_exercise(student)
            protocol = t.call("GET", f"/api/teacher/students/{sid}/protocol.csv")[1]
            texts[sid] = references(READINGS, protocol, self.tmp)
        self.assertEqual(len(texts[1]), 66)
        for name in SLIPS:
            texts[2][name] = slipped(texts[2][name], 1.05)
        texts[2][NEAR] = slipped(texts[2][NEAR], 1.015)
        for student, sid in ((right, 1), (wrong, 2)):
            body = {"calculation": {"texts": texts[sid], "checks": 3}}
            self.assertEqual(student.call("PUT", "/api/calculation", body)[0], 200)

        # A student reads their own calculation alone.
        self.assertEqual(wrong.call("GET", "/api/calculation")[1]["calculation"], {"texts": texts[2], "checks": 3})
        self.assertEqual(right.call("GET", "/api/calculation")[1]["calculation"]["texts"], texts[1])
        self.assertEqual(request(server.port, "GET", "/api/teacher/students/1/derived",
                                 headers={"Cookie": wrong.cookie})[0], 401)

        accepted = right.call("POST", "/api/handin", {})[1]
        self.assertEqual((accepted["verdict"], accepted["reason_codes"]), ("accepted", []))
        self.assertEqual(accepted["calculation"],
                         {"right": 66, "wrong": 0, "empty": 0, "uncounted": 0, "wrong_cells": []})
        refused = wrong.call("POST", "/api/handin", {})[1]
        self.assertEqual((refused["verdict"], refused["reason_codes"]), ("not_accepted", ["calculation_below"]))
        self.assertEqual(refused["reasons"], ["в расчёте верно 61 из 66 ячеек (92.42 %), а нужно не меньше 95 %"])
        self.assertEqual(refused["calculation"],
                         {"right": 61, "wrong": 5, "empty": 0, "uncounted": 0, "wrong_cells": SLIPS})

        # The teacher's view: the counts in the class, each value with its mark in one student's.
        view = {s["student"]: s for s in t.call("GET", "/api/teacher/class")[1]["students"]}
        self.assertEqual([(view[n]["status"], view[n]["calculation"] and view[n]["calculation"]["wrong"])
                          for n in (RIGHT, WRONG, IDLE)],
                         [("accepted", 0), ("not_accepted", 5), ("not_signed_in", None)])
        cells = t.call("GET", "/api/teacher/students/2/derived")[1]["calculation"]["cells"]
        marks = {c["name"]: (c["text"], c["mark"]) for c in cells}
        self.assertEqual(marks["B"], (texts[2]["B"], "wrong"))
        self.assertEqual(marks["A"], (texts[2]["A"], "right"))
        self.assertEqual(marks[NEAR], (texts[2][NEAR], "right"))
        self.assertEqual({n: c["why"] for n, c in ((c["name"], c) for c in cells) if c["mark"] == "wrong"},
                         dict.fromkeys(SLIPS, ""))   # values, each too far; none refused as no value

        # The ZIP: the protocols with the student's section, judged by --verify as the server judged them.
        folder = os.path.join(self.tmp, "zip")
        with zipfile.ZipFile(io.BytesIO(fetch_bytes(server.port, t.cookie, "/api/teacher/protocols.zip"))) as z:
            z.extractall(folder)
        with open(os.path.join(folder, "Петрова_Анна.csv"), encoding="utf-8", newline="") as f:
            lines = list(csv.reader(f))
        section = lines[lines.index(["calculation", "1"]) + 1:]
        self.assertEqual(section[:3], [["results", "check"], ["tolerance", TOLERANCE], ["checks", "3"]])
        self.assertEqual({line[0]: line[1] for line in section[3:]}, texts[2])   # as typed, marks none of the client's
        sheet = os.path.join(folder, "sheet.csv")
        verify = [READINGS, "--verify", folder, "--assignments", sheet, "--format", "csv"]
        judged = subprocess.run(verify + ["--require-calculation", REQUIRED], capture_output=True, text=True)
        rows = {r["student"]: r for r in csv.DictReader(io.StringIO(judged.stdout))}
        self.assertEqual([(rows[n]["verdict"], rows[n]["codes"]) for n in (RIGHT, WRONG)],
                         [("accepted", ""), ("not_accepted", "calculation_below")], judged.stdout)
        self.assertEqual((rows[WRONG]["calculation_right"], rows[WRONG]["calculation_wrong"]), ("61", "5"))
        self.assertEqual(rows[WRONG]["calculation_wrong_cells"], "; ".join(SLIPS))
        # The sheet's tolerance holds, not the file's: a section that takes 50 % as near is checked at 2 %.
        path = os.path.join(folder, "Петрова_Анна.csv")
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text.replace(f'tolerance,"{TOLERANCE}"', 'tolerance,"50 %, 45°"'))
        rejudged = subprocess.run(verify + ["--require-calculation", REQUIRED], capture_output=True, text=True)
        rows = {r["student"]: r for r in csv.DictReader(io.StringIO(rejudged.stdout))}
        self.assertEqual((rows[WRONG]["codes"], rows[WRONG]["calculation_right"]), ("calculation_below", "61"))
        # The server's own sheet of verdicts agrees.
        served = {r["student"]: r for r in csv.DictReader(io.StringIO(t.call("GET", "/api/teacher/verdicts.csv")[1]))}
        self.assertEqual([(served[n]["verdict"], served[n]["codes"]) for n in (RIGHT, WRONG)],
                         [("accepted", ""), ("not_accepted", "calculation_below")])

    def test_a_calculation_saved_before_more_rows_is_judged_on_every_row(self):
        # The marks come from the rows the server holds at the hand-in, not at the save.
        server, codes = self.start("later", ["--results", "hidden"], names=NAMES[:1])
        a = Student(server.port, codes[RIGHT])
        whole_exercise(a)
        t = teacher(server.port)
        texts = references(READINGS, t.call("GET", "/api/teacher/students/1/protocol.csv")[1], self.tmp)
        self.assertEqual(a.call("PUT", "/api/calculation", {"calculation": {"texts": texts}})[0], 200)
        a.call("POST", "/api/rows", {"id": "second-load", "state": state(load=True, rheostat=30)})
        handed = a.call("POST", "/api/handin", {})[1]
        # Under hidden the student learns no count; the teacher sees the new row's cells empty.
        self.assertNotIn("calculation", handed)
        counts = {s["student"]: s["calculation"] for s in t.call("GET", "/api/teacher/class")[1]["students"]}[RIGHT]
        self.assertEqual((counts["right"], counts["wrong"], counts["empty"]), (66, 0, 7))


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
