#!/usr/bin/env python3
"""A row's note set by the student on twoport-class after the row was
recorded: what the route refuses, and where a note set reaches (the
student's protocol, the teacher's rows, the current file, the ZIP of
hand-ins) before and after a hand-in.

    tests/server/note-test.py --program build/dev/server/twoport-class [unittest args]
"""
import argparse
import csv
import io
import os
import shutil
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classlib import Server, Student, fetch_bytes, init_class, request, state, teacher, whole_exercise  # noqa: E402

PROGRAM = None
WRITER, OTHER = "Иванов Иван", "Петрова Анна"
NAMES = [(WRITER, "ЭТ-21"), (OTHER, "ЭТ-21")]
ZIPPED = "Иванов_Иван.csv"


def notes_of(protocol):
    """The note column of a protocol file's rows, read with Python's csv."""
    lines = protocol.splitlines(keepends=True)
    start = next(i for i, line in enumerate(lines) if line.startswith("n,"))
    return [row["note"] for row in csv.DictReader(io.StringIO("".join(lines[start:])))]


class NoteCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="twoport-note-")
        folder = os.path.join(self.tmp, "class")
        codes = init_class(PROGRAM, folder, NAMES)
        self.server = Server(PROGRAM, folder)
        self.writer = Student(self.server.port, codes[WRITER])
        self.other = Student(self.server.port, codes[OTHER])
        self.teacher = teacher(self.server.port)

    def tearDown(self):
        self.server.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def protocol(self, student):
        return student.call("GET", "/api/protocol")[1]["file"]

    def zipped(self):
        with zipfile.ZipFile(io.BytesIO(fetch_bytes(self.server.port, self.teacher.cookie,
                                                    "/api/teacher/protocols.zip"))) as z:
            return z.read(ZIPPED).decode("utf-8")


class RefusalTest(NoteCase):
    def test_a_note_is_refused_and_the_one_kept_stays(self):
        w, o = self.writer, self.other
        self.assertEqual(w.call("POST", "/api/rows", {"id": "w1", "note": "первая", "state": state()})[0], 200)
        for n in (1, 2):
            self.assertEqual(o.call("POST", "/api/rows", {"id": f"o{n}", "note": "чужая", "state": state()})[0], 200)
        json_type = {"Content-Type": "application/json"}
        # (what, path, body, raw bytes, extra call arguments, status, what the error says)
        table = [
            ("another's row", "/api/rows/2/note", {"note": "x"}, None, {}, 404, "нет строки 2"),
            ("row 0", "/api/rows/0/note", {"note": "x"}, None, {}, 404, "нет строки 0"),
            ("a number not a row's", "/api/rows/1x/note", {"note": "x"}, None, {}, 404, ""),
            ("no CSRF token", "/api/rows/1/note", {"note": "x"}, None, {"csrf": False}, 403, "CSRF"),
            ("another's CSRF token", "/api/rows/1/note", {"note": "x"}, None,
             {"csrf": False, "headers": {"X-CSRF-Token": o.csrf}}, 403, "CSRF"),
            ("101 characters", "/api/rows/1/note", {"note": "я" * 101}, None, {}, 400, "не длиннее 100 символов"),
            ("not a text", "/api/rows/1/note", {"note": 7}, None, {}, 400, "не длиннее 100 символов"),
            ("no note", "/api/rows/1/note", {}, None, {}, 400, "note:"),
            ("not UTF-8", "/api/rows/1/note", None, b'{"note": "\xff\xfe"}', {"headers": json_type}, 400, "не объект JSON"),
            ("a lone surrogate", "/api/rows/1/note", None, b'{"note": "\\ud800"}', {"headers": json_type}, 400, "не объект JSON"),
            ("over the body's limit", "/api/rows/1/note", {"note": "x" * (70 * 1024)}, None, {}, 413, ""),
        ]
        for what, path, body, raw, extra, status, said in table:
            with self.subTest(what=what):
                got, reply = w.call("PUT", path, body, raw=raw, **extra)
                self.assertEqual(got, status, reply)
                if said:
                    self.assertIn(said, reply["error"])
        # No session at all.
        self.assertEqual(request(self.server.port, "PUT", "/api/rows/1/note", {"note": "x"})[0], 401)
        # The teacher's session is no student's.
        self.assertEqual(self.teacher.call("PUT", "/api/rows/1/note", {"note": "x"})[0], 401)
        self.assertEqual(notes_of(self.protocol(w)), ["первая"])
        self.assertEqual(notes_of(self.protocol(o)), ["чужая", "чужая"])
        # 100 characters are a note still, and so is none.
        self.assertEqual(w.call("PUT", "/api/rows/1/note", {"note": "я" * 100})[0], 200)
        self.assertEqual(notes_of(self.protocol(w)), ["я" * 100])
        self.assertEqual(w.call("PUT", "/api/rows/1/note", {"note": ""}), (200, {"number": 1, "note": ""}))
        self.assertEqual(notes_of(self.protocol(w)), [""])


class ReachTest(NoteCase):
    def test_a_note_reaches_the_teacher_and_the_next_hand_in_alone(self):
        w, t = self.writer, self.teacher
        whole_exercise(w)
        labels = [r["labels"] for r in w.call("GET", "/api/rows")[1]["rows"]]
        note = 'лампа мигала, "C0" — 2,5 мкФ'
        self.assertEqual(w.call("PUT", "/api/rows/3/note", {"note": note}), (200, {"number": 3, "note": note}))
        self.assertEqual(w.call("POST", "/api/handin", {})[1]["verdict"], "accepted")
        before = [""] * 2 + [note] + [""] * 6
        self.assertEqual(notes_of(self.zipped()), before)

        # Changed after the hand-in: the rows as they stand carry it, the file judged does not,
        # and the student is not working again for it.
        self.assertEqual(w.call("PUT", "/api/rows/9/note", {"note": "после сдачи"})[0], 200)
        after = before[:8] + ["после сдачи"]
        rows = t.call("GET", "/api/teacher/students/1/rows")[1]["rows"]
        self.assertEqual([r["note"] for r in rows], after)
        self.assertEqual([r["labels"] for r in rows], labels)  # the readings stay the server's
        self.assertEqual(notes_of(t.call("GET", "/api/teacher/students/1/current.csv")[1]), after)
        self.assertEqual(notes_of(self.protocol(w)), after)
        self.assertEqual(notes_of(self.zipped()), before)
        view = {s["student"]: s for s in t.call("GET", "/api/teacher/class")[1]["students"]}
        self.assertEqual((view[WRITER]["status"], view[WRITER]["since_hand_in"]),
                         ("accepted", {"rows": 0, "calculation": False}))
        self.assertEqual(notes_of(self.protocol(self.other)), [])

        # The next hand-in carries it.
        self.assertEqual(w.call("POST", "/api/handin", {})[1]["verdict"], "accepted")
        self.assertEqual(notes_of(self.zipped()), after)


def main():
    global PROGRAM
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args, rest = parser.parse_known_args()
    PROGRAM = os.path.abspath(args.program)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
