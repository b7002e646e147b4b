#!/usr/bin/env python3
"""twoport-class on PostgreSQL: a throwaway cluster of Debian's postgresql-15
in a temporary folder (initdb and pg_ctl as a user that is not root, on a
socket in that folder, no TCP), one class, two serve processes on it.

    tests/server/postgres-test.py --program build/dev/server/twoport-class [unittest args]
Without PostgreSQL 15 it says so and skips, except under CI=true.
"""
import argparse
import concurrent.futures
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classlib import Server, Student, init_class, state, teacher  # noqa: E402

PROGRAM = None
PG = "/usr/lib/postgresql/15/bin"


def as_owner(args, **kw):
    """Runs a PostgreSQL tool as postgres when we are root (it refuses root)."""
    if os.geteuid() == 0:
        args = ["runuser", "-u", "postgres", "--"] + args
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw)


class Cluster:
    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="twoport-pg-")
        os.chmod(self.tmp, 0o755)
        self.data = os.path.join(self.tmp, "data")
        self.socket = os.path.join(self.tmp, "socket")
        os.mkdir(self.socket)
        if os.geteuid() == 0:
            shutil.chown(self.tmp, "postgres")
            shutil.chown(self.socket, "postgres")
        as_owner([PG + "/initdb", "-D", self.data, "-A", "trust", "-U", "postgres", "--no-sync", "-E", "UTF8",
                  "--locale", "C"])
        as_owner([PG + "/pg_ctl", "-D", self.data, "-l", os.path.join(self.tmp, "log"), "-w", "-o",
                  f"-k {self.socket} -c listen_addresses='' -c fsync=off -c max_connections=100", "start"])
        as_owner([PG + "/createdb", "-h", self.socket, "-U", "postgres", "lab"])
        self.url = "postgresql:///lab?host=" + urllib.parse.quote(self.socket, safe="") + "&user=postgres"

    def stop(self):
        subprocess.run((["runuser", "-u", "postgres", "--"] if os.geteuid() == 0 else []) +
                       [PG + "/pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop"], capture_output=True)
        shutil.rmtree(self.tmp, ignore_errors=True)


class PostgresTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = Cluster()

    @classmethod
    def tearDownClass(cls):
        cls.cluster.stop()

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="twoport-pg-class-")
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.close(signal.SIGKILL)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_two_processes_share_one_class(self):
        folder = os.path.join(self.tmp, "class")
        names = [(f"Студент {i:02}", "ЭТ-21") for i in range(40)] + [("'); DROP TABLE rows; --", "ЭТ-22")]
        codes = init_class(PROGRAM, folder, names, database=self.cluster.url)
        # The folder remembers the database: serve is told nothing more.
        first, second = Server(PROGRAM, folder), Server(PROGRAM, folder)
        self.servers += [first, second]
        a = Student(first.port, codes["'); DROP TABLE rows; --"])
        for i in range(5):
            self.assertEqual(a.call("POST", "/api/rows", {"id": f"p{i}", "state": state(rheostat=10 * i)})[1]["number"],
                             i + 1)
        # The same session through the other process: the rows written through the first.
        a.port = second.port
        rows = a.call("GET", "/api/rows")[1]["rows"]
        self.assertEqual([r["id"] for r in rows], [f"p{i}" for i in range(5)])
        self.assertEqual(a.call("GET", "/api/me")[1]["student"], "'); DROP TABLE rows; --")
        # A note set through the second process, read through the first; no other row takes it.
        self.assertEqual(a.call("PUT", "/api/rows/2/note", {"note": "'); DROP TABLE protocol_rows; --"})[0], 200)
        self.assertEqual(a.call("PUT", "/api/rows/6/note", {"note": "x"})[0], 404)
        a.port = first.port
        self.assertEqual([r["note"] for r in a.call("GET", "/api/rows")[1]["rows"]],
                         ["", "'); DROP TABLE protocol_rows; --", "", "", ""])

        # One row's retries through both processes at once: one row.
        def retry(k):
            a.port = (first, second)[k % 2].port
            return a.call("POST", "/api/rows", {"id": "same", "state": state()})[1]["number"]
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            numbers = set(pool.map(retry, range(16)))
        self.assertEqual(numbers, {6})

        # Forty students, each through both processes in turn.
        def work(name):
            s = Student((first, second)[hash(name) % 2].port, codes[name])
            for i in range(6):
                s.port = (first, second)[i % 2].port
                s.call("POST", "/api/rows", {"id": f"w{i}", "state": state(rheostat=i)})
            return [r["number"] for r in s.call("GET", "/api/rows")[1]["rows"]]
        with concurrent.futures.ThreadPoolExecutor(max_workers=20) as pool:
            for numbers in pool.map(work, [n for n, _ in names[:40]]):
                self.assertEqual(numbers, [1, 2, 3, 4, 5, 6])
        t = teacher(second.port)
        listed = t.call("GET", "/api/teacher/students")[1]["students"]
        self.assertEqual(sorted(s["rows"] for s in listed), [6] * 41)
        for server in (first, second):
            self.assertEqual(server.stop(), 0)

    def test_the_teachers_view_and_changes_on_postgresql(self):
        folder = os.path.join(self.tmp, "class")
        # A database of its own: one class a database.
        as_owner([PG + "/createdb", "-h", self.cluster.socket, "-U", "postgres", "teacher"])
        url = self.cluster.url.replace("///lab?", "///teacher?")
        codes = init_class(PROGRAM, folder, [("Иванов Иван", "ЭТ-21"), ("Петрова Анна", "ЭТ-21"), ("Сидоров", "ЭТ-22")],
                           database=url, extra=["--results", "check", "--tolerance", "2 %, 0.5°"])
        server = Server(PROGRAM, folder)
        self.servers.append(server)
        a = Student(server.port, codes["Иванов Иван"])
        self.assertEqual((a.me["results"], a.me["tolerance"]), ("check", "2 %, 0.5°"))
        a.call("POST", "/api/rows", {"id": "r-1", "state": state()})
        self.assertEqual(a.call("PUT", "/api/calculation", {"calculation": {"texts": {"z 1хх": "94"}, "checks": 1}})[0],
                         200)
        self.assertEqual(a.call("POST", "/api/handin", {})[1]["verdict"], "not_accepted")
        Student(server.port, codes["Петрова Анна"])
        t = teacher(server.port)
        self.assertEqual(t.call("PUT", "/api/teacher/students/1/mark", {"mark": "3", "comment": "мало опытов"})[0], 200)
        self.assertEqual(t.call("PUT", "/api/teacher/students/3", {"student": "Сидоров Пётр", "group": "ЭТ-22",
                                                                  "id_number": "42", "email": ""})[0], 200)
        added = t.call("POST", "/api/teacher/students", {"student": "Новая", "group": "ЭТ-22"})[1]
        self.assertEqual((added["id"], added["variant"]), (4, 4))
        self.assertEqual({s["id"]: (s["results"], s["tolerance"]) for s in t.call("GET", "/api/teacher/students")[1]
                          ["students"]}[4], ("check", "2 %, 0.5°"))   # the class's policy, as init set it
        self.assertEqual(t.call("POST", "/api/teacher/students/4/code", {})[0], 200)
        self.assertEqual(t.call("POST", "/api/teacher/students/4/remove", {})[0], 200)
        view = {s["student"]: s for s in t.call("GET", "/api/teacher/class")[1]["students"]}
        self.assertEqual({n: (s["status"], s["rows"], s["mark"]) for n, s in view.items()},
                         {"Иванов Иван": ("not_accepted", 1, "3"), "Петрова Анна": ("working", 0, ""),
                          "Сидоров Пётр": ("not_signed_in", 0, "")})
        for path in ("/api/teacher/grades.csv", "/api/teacher/verdicts.csv", "/api/teacher/protocols.zip",
                     "/api/teacher/students/1/derived", "/api/teacher/students/1/protocol.csv"):
            with self.subTest(path=path):
                self.assertEqual(t.call("GET", path)[0], 200)
        self.assertIn("\r\n42,Сидоров Пётр,ЭТ-22,,нет протокола\r\n", t.call("GET", "/api/teacher/grades.csv")[1])
        # After the hand-in: a row and a calculation more; the protocol handed in is kept as it was.
        handed = t.call("GET", "/api/teacher/students/1/protocol.csv")[1]
        a.call("POST", "/api/rows", {"id": "r-2", "state": state(rheostat=40)})
        a.call("PUT", "/api/calculation", {"calculation": {"texts": {"z 1хх": "95"}, "checks": 2}})
        s = {s["student"]: s for s in t.call("GET", "/api/teacher/class")[1]["students"]}["Иванов Иван"]
        self.assertEqual((s["status"], s["verdict"], s["since_hand_in"]),
                         ("working_again", "not_accepted", {"rows": 1, "calculation": True}))
        self.assertEqual(t.call("GET", "/api/teacher/students/1/protocol.csv")[1], handed)
        self.assertNotEqual(t.call("GET", "/api/teacher/students/1/current.csv")[1], handed)


def main():
    global PROGRAM
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args, rest = parser.parse_known_args()
    PROGRAM = os.path.abspath(args.program)
    if not os.path.exists(PG + "/initdb"):
        if os.environ.get("CI") == "true":
            print("PostgreSQL 15 is not installed (scripts/install-dependencies.sh installs it)", file=sys.stderr)
            return 1
        print("PostgreSQL test skipped: postgresql-15 is not installed")
        return 0
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    sys.exit(main())
