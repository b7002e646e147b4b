#!/usr/bin/env python3
"""twoport-class end to end: a class made with init, served on loopback, and
students and a teacher calling it as the page does.

    tests/server/class-server-test.py --program build/dev/server/twoport-class \
        --readings build/dev/tools/twoport-readings [--site build/web/site] [unittest args]
"""
import argparse
import concurrent.futures
import http.client
import json
import os
import pty
import shutil
import signal
import sqlite3
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classlib import PASSWORD, Server, Student, free_port, init_class, request, state, teacher  # noqa: E402

PROGRAM = READINGS = SITE = None

HOSTILE = ["'); DROP TABLE rows; --", "<img src=x onerror=alert(1)>"]
NAMES = [("Иванов Иван", "ЭТ-21"), ("Петрова Анна", "ЭТ-21"), (HOSTILE[0], "ЭТ-22"), (HOSTILE[1], "<b>g</b>")]


class ClassCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="twoport-class-test-")
        self.folder = os.path.join(self.tmp, "class")
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.close(signal.SIGKILL)
        subprocess.run(["chmod", "-R", "u+rwX", self.tmp])
        shutil.rmtree(self.tmp, ignore_errors=True)

    def serve(self, **kw):
        server = Server(PROGRAM, self.folder, **kw)
        self.servers.append(server)
        return server

    def make(self, names=NAMES, hidden=True, extra=()):
        self.codes = init_class(PROGRAM, self.folder, names, hidden=hidden, extra=extra)
        return self.codes


class AuthorizationTest(ClassCase):
    def test_every_route_refuses_whom_it_must_and_changes_nothing(self):
        codes = self.make(extra=["--results", "check"])
        server = self.serve()
        port = server.port
        a = Student(port, codes["Иванов Иван"])
        b = Student(port, codes["Петрова Анна"])
        t = teacher(port)
        row = {"id": "a-1", "state": state()}
        self.assertEqual(a.call("POST", "/api/rows", row)[0], 200)
        calculation = {"texts": {"A": "1"}, "checks": 1}
        self.assertEqual(a.call("PUT", "/api/calculation", {"calculation": calculation})[0], 200)

        anyone = {}
        forged = {"Cookie": a.cookie, "X-CSRF-Token": "0" * 64}
        no_token = {"Cookie": a.cookie}
        others_token = {"Cookie": a.cookie, "X-CSRF-Token": b.csrf}
        student = {"Cookie": a.cookie, "X-CSRF-Token": a.csrf}
        as_teacher_cookie = {"Cookie": "twoport_teacher=" + a.cookie.split("=", 1)[1], "X-CSRF-Token": a.csrf}
        teachers = {"Cookie": t.cookie, "X-CSRF-Token": t.csrf}
        teacher_forged = {"Cookie": t.cookie, "X-CSRF-Token": a.csrf}
        change = {"id": "x-1", "state": state()}
        # (method, path, body, headers, status)
        table = [
            ("GET", "/api/me", None, anyone, 401),
            ("GET", "/api/rows", None, anyone, 401),
            ("POST", "/api/rows", change, anyone, 401),
            ("POST", "/api/rows", change, no_token, 403),
            ("POST", "/api/rows", change, forged, 403),
            ("POST", "/api/rows", change, others_token, 403),
            ("POST", "/api/rows", change, teachers, 401),  # the teacher's cookie is no student's session
            ("PUT", "/api/calculation", {"calculation": {}}, forged, 403),
            ("PUT", "/api/calculation", {"calculation": {}}, anyone, 401),
            ("POST", "/api/handin", {}, no_token, 403),
            ("POST", "/api/handin", {}, anyone, 401),
            ("POST", "/api/recalculate", {"state": state()}, anyone, 401),
            ("POST", "/api/signout", {}, forged, 403),
            ("GET", "/api/teacher/students", None, anyone, 401),
            ("GET", "/api/teacher/students", None, student, 401),
            ("GET", "/api/teacher/students", None, as_teacher_cookie, 403),
            ("GET", "/api/teacher/students/1/rows", None, as_teacher_cookie, 403),
            ("POST", "/api/teacher/signout", {}, teacher_forged, 403),
            ("POST", "/api/teacher/signout", {}, as_teacher_cookie, 403),
            ("POST", "/api/teacher/signin", {"password": "wrong-password"}, anyone, 401),
            ("POST", "/api/signin", {"code": "AAAA-AAAA-AAAA-AAAA"}, anyone, 401),
            # A form of another site cannot post JSON.
            ("POST", "/api/rows", None, dict(student, **{"Content-Type": "application/x-www-form-urlencoded"}), 415),
            ("POST", "/api/rows", {"id": "x-2", "state": {"fields": "no"}}, student, 400),
            ("GET", "/api/teacher/students", None, teachers, 200),
            ("GET", "/api/teacher/students/2/rows", None, teachers, 200),
            ("GET", "/api/teacher/students/99/rows", None, teachers, 404),
        ]
        for method, path, body, headers, status in table:
            with self.subTest(method=method, path=path, headers=sorted(headers)):
                raw = b"id=x" if body is None and method == "POST" else None
                got = request(port, method, path, body, headers, raw=raw)[0]
                self.assertEqual(got, status)
        big = {"id": "x-3", "state": state(), "note": "x" * (70 * 1024)}
        self.assertEqual(a.call("POST", "/api/rows", big)[0], 413)

        # Nothing changed: A has its one row and its calculation, B nothing.
        self.assertEqual([r["id"] for r in a.call("GET", "/api/rows")[1]["rows"]], ["a-1"])
        self.assertEqual(a.call("GET", "/api/calculation")[1]["calculation"], calculation)
        self.assertEqual(b.call("GET", "/api/rows")[1]["rows"], [])
        self.assertIsNone(b.call("GET", "/api/calculation")[1]["calculation"])
        self.assertEqual(a.call("GET", "/api/me")[0], 200)  # the forged sign-out ended nothing

    def test_a_hidden_variant_never_reaches_its_student(self):
        codes = self.make()
        server = self.serve()
        t = teacher(server.port)
        values = {s["student"]: s["values"] for s in t.call("GET", "/api/teacher/students")[1]["students"]}
        a = Student(server.port, codes["Иванов Иван"])
        seen = [json.dumps(a.me), json.dumps(a.call("GET", "/api/me")[1])]
        seen.append(json.dumps(a.call("POST", "/api/recalculate", {"state": state()})[1]))
        seen.append(json.dumps(a.call("POST", "/api/rows", {"id": "h-1", "state": state()})[1]))
        seen.append(json.dumps(a.call("GET", "/api/rows")[1]))
        self.assertNotIn("values", a.me)
        r1, l1, r2, c1 = values["Иванов Иван"]
        for text in seen:
            self.assertNotIn('"fields"', text)
            self.assertNotIn(f'"{l1.replace(".", ",")}"', text)
            self.assertNotIn(f'"{l1}"', text)

    def test_sign_out_ends_the_session(self):
        codes = self.make()
        server = self.serve()
        a = Student(server.port, codes["Иванов Иван"])
        self.assertIn("HttpOnly", a.set_cookie)
        self.assertIn("SameSite=Strict", a.set_cookie)
        self.assertNotIn("Secure", a.set_cookie)  # no TLS here
        self.assertEqual(a.call("POST", "/api/signout", {})[0], 200)
        self.assertEqual(a.call("GET", "/api/me")[0], 401)


    @unittest.skipUnless(shutil.which("openssl"), "openssl makes the test's certificate")
    def test_under_tls_the_cookie_is_secure(self):
        codes = self.make()
        cert, key = os.path.join(self.tmp, "cert.pem"), os.path.join(self.tmp, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-days", "1",
                        "-keyout", key, "-out", cert], check=True, capture_output=True)
        port = free_port()
        server = subprocess.Popen([PROGRAM, "serve", self.folder, "--listen", f"127.0.0.1:{port}", "--tls-cert", cert,
                                   "--tls-key", key], stderr=subprocess.DEVNULL)
        try:
            context = ssl.create_default_context(cafile=cert)
            context.check_hostname = False
            for _ in range(100):
                try:
                    connection = http.client.HTTPSConnection("127.0.0.1", port, context=context, timeout=5)
                    connection.request("POST", "/api/signin", body=json.dumps({"code": codes["Иванов Иван"]}),
                                       headers={"Content-Type": "application/json"})
                    response = connection.getresponse()
                    break
                except OSError:
                    time.sleep(0.05)
            self.assertEqual(response.status, 200)
            cookie = response.getheader("Set-Cookie")
            self.assertIn("; Secure", cookie)
            self.assertIn("HttpOnly", cookie)
        finally:
            server.terminate()
            server.wait()


class BenchTest(ClassCase):
    def test_recalculation_is_the_models(self):
        """The server's answer for a hidden variant against twoport-readings
        with the variant's values (the teacher sees them)."""
        codes = self.make()
        server = self.serve()
        t = teacher(server.port)
        values = {s["student"]: s["values"] for s in t.call("GET", "/api/teacher/students")[1]["students"]}
        a = Student(server.port, codes["Иванов Иван"])
        r1, l1, r2, c1 = (v.replace(".", ",") for v in values["Иванов Иван"])
        cases = [
            (dict(voltage=100, rheostat=100, load=True), ["--u1", "100", "--rn", "100", "--load"]),
            (dict(voltage=37, load=False), ["--u1", "37"]),
            (dict(voltage=180, load=True, short=True, c0=True), ["--u1", "180", "--load", "--short", "--c0"]),
            (dict(voltage=100, load=True, reverse=True, rheostat=0), ["--u1", "100", "--load", "--reverse", "--rn", "0"]),
            (dict(voltage=100, power="off"), ["--u1", "100", "--power", "off"]),
        ]
        for controls, args in cases:
            with self.subTest(args=args):
                answer = a.call("POST", "/api/recalculate", {"state": state(fields=("x", "y", "z", "w"), **controls)})[1]
                oracle = json.loads(subprocess.run(
                    [READINGS, "--r1", r1, "--l1", l1, "--r", r2, "--c1", c1, "--separator", ",", "--format", "json"]
                    + args, check=True, capture_output=True, text=True).stdout)[0]
                self.assertEqual(answer["labels"], [oracle[k] for k in ("U1", "I1", "U2", "I2", "P")])
                self.assertEqual(answer["error"], "")

    def test_a_shown_variant_recalculates_the_fields_as_typed(self):
        codes = self.make(hidden=False)
        server = self.serve()
        a = Student(server.port, codes["Иванов Иван"])
        self.assertEqual(len(a.me["values"]), 4)
        # The model's own example: the window's initial fields, the load closed, 100 V.
        answer = a.call("POST", "/api/recalculate", {"state": state(fields=("26", "0,2", "44", "90"))})[1]
        self.assertEqual(answer["labels"], ["100", "1,21", "35,86", "0,36", "83,71"])
        self.assertEqual(answer["lamps"], [True, False])
        bad = a.call("POST", "/api/recalculate", {"state": state(fields=("abc", "0,2", "44", "90"))})[1]
        self.assertEqual(bad["written"], 0)
        self.assertIn("abc", bad["error"])
        self.assertIn("R1", bad["hint"])
        # A refused row: the error, the source off.
        typed = ("26", "0,2", "44", "90")
        for controls, refusal in [(dict(fields=("abc", "0,2", "44", "90")), "failed"),
                                  (dict(fields=typed, power="off"), "source-off"), (dict(fields=typed, voltage=0), "zero-voltage")]:
            status, reply = a.call("POST", "/api/rows", {"id": "r-" + refusal, "state": state(**controls)})
            self.assertEqual((status, reply.get("refused")), (409, refusal))
        self.assertEqual(a.call("GET", "/api/rows")[1]["rows"], [])

    def test_answers_in_english_when_asked(self):
        self.make(hidden=False)
        site = os.path.join(self.tmp, "site")
        os.mkdir(site)
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        ts = [os.path.join(root, "translations", f) for f in os.listdir(os.path.join(root, "translations")) if f.endswith("_en.ts")]
        subprocess.run([sys.executable, os.path.join(root, "web", "translations-to-json.py"),
                        os.path.join(site, "translations-en.json")] + ts, check=True)
        server = self.serve(site=site)
        a = Student(server.port, self.codes["Иванов Иван"])
        bad = {"state": state(fields=("abc", "0,2", "44", "90"))}
        russian = a.call("POST", "/api/recalculate", bad)[1]["hint"]
        english = a.call("POST", "/api/recalculate", dict(bad, language="en"))[1]["hint"]
        self.assertIn("R1", english)
        self.assertNotEqual(english, russian)
        self.assertNotRegex(english, "[а-яА-Я]")
        self.assertRegex(russian, "[а-яА-Я]")
        self.assertEqual(a.call("POST", "/api/recalculate", dict(bad, language=7))[1]["hint"], russian)
        self.assertEqual(a.call("POST", "/api/recalculate", [1, 2], headers={})[0], 400)

    def test_a_whole_exercise_is_accepted_and_a_retry_is_one_row(self):
        codes = self.make()
        server = self.serve()
        a = Student(server.port, codes["Петрова Анна"])
        tests = [dict(load=False), dict(load=True, short=True)]
        n = 0
        for reverse in (False, True):
            for c0 in (False, True):
                for controls in tests:
                    n += 1
                    reply = a.call("POST", "/api/rows", {"id": f"row-{n}", "state": state(reverse=reverse, c0=c0, **controls)})[1]
                    self.assertEqual(reply["number"], n)
        self.assertEqual(a.call("POST", "/api/handin", {})[1]["verdict"], "not_accepted")  # no row under load
        reply = a.call("POST", "/api/rows", {"id": "row-load", "state": state(load=True, rheostat=50)})[1]
        self.assertEqual(reply["number"], n + 1)
        again = a.call("POST", "/api/rows", {"id": "row-load", "state": state(load=True, rheostat=120)})[1]
        self.assertEqual((again["number"], again["again"], again["labels"]), (n + 1, True, reply["labels"]))
        verdict = a.call("POST", "/api/handin", {})[1]
        self.assertEqual((verdict["verdict"], verdict["reasons"], verdict["rows"]), ("accepted", [], n + 1))
        me = a.call("GET", "/api/me")[1]
        self.assertEqual((me["handed_in"], me["verdict"], me["rows"]), (True, "accepted", n + 1))

    def test_the_row_limit_is_the_servers_and_told_at_sign_in(self):
        codes = self.make()
        self.assertEqual(Student(self.serve().port, codes["Иванов Иван"]).me["max_rows"], 1000)
        server = self.serve(extra=["--max-rows", "2"])
        a = Student(server.port, codes["Петрова Анна"])
        self.assertEqual((a.me["max_rows"], a.call("GET", "/api/me")[1]["max_rows"]), (2, 2))
        rows = [a.call("POST", "/api/rows", {"id": f"r-{n}", "state": state()}) for n in (1, 2, 3)]
        self.assertEqual([(status, reply.get("number"), reply.get("refused")) for status, reply in rows],
                         [(200, 1, None), (200, 2, None), (409, None, "full")])
        # A retry of a row it holds is answered at the limit too.
        again = a.call("POST", "/api/rows", {"id": "r-2", "state": state()})[1]
        self.assertEqual((again["number"], again["again"]), (2, True))
        for bad in ("0", "100001", "2x", ""):
            with self.subTest(limit=bad):
                refused = subprocess.run([PROGRAM, "serve", self.folder, "--max-rows", bad], capture_output=True, text=True)
                self.assertEqual(refused.returncode, 2)
                self.assertIn("--max-rows: a number from 1 to 100000", refused.stderr)


class NamesAndPageTest(ClassCase):
    def test_hostile_names_round_trip_as_text(self):
        codes = self.make()
        server = self.serve()
        t = teacher(server.port)
        listed = {s["student"]: s["group"] for s in t.call("GET", "/api/teacher/students")[1]["students"]}
        for name in HOSTILE:
            with self.subTest(name=name):
                self.assertIn(name, listed)
                s = Student(server.port, codes[name])
                self.assertEqual(s.call("GET", "/api/me")[1]["student"], name)
                self.assertEqual(s.call("POST", "/api/rows", {"id": "n-1", "state": state()})[0], 200)
        self.assertEqual(listed[HOSTILE[1]], "<b>g</b>")
        with open(os.path.join(self.folder, "handout.html"), encoding="utf-8") as f:
            html = f.read()
        self.assertNotIn("<img", html)
        self.assertNotIn("<b>g", html)
        self.assertIn("&lt;img src=x onerror=alert(1)&gt;", html)
        self.assertIn("&#39;); DROP TABLE rows; --", html)
        db = sqlite3.connect(os.path.join(self.folder, "class.sqlite"))
        self.assertEqual(db.execute("SELECT count(*) FROM protocol_rows").fetchone()[0], 2)

    def test_every_answer_carries_a_strict_policy(self):
        self.make()
        site = SITE
        if not site:
            site = os.path.join(self.tmp, "site")
            os.mkdir(site)
            with open(os.path.join(site, "index.html"), "w") as f:
                f.write("<!DOCTYPE html><title>t</title>")
        server = self.serve(site=site)
        for path in ["/", "/index.html", "/healthz", "/api/me"]:
            with self.subTest(path=path):
                response = request(server.port, "GET", path)[2]
                policy = response.getheader("Content-Security-Policy")
                self.assertIn("script-src 'self'", policy)
                self.assertIn("default-src 'self'", policy)
                self.assertNotIn("unsafe-inline", policy)
                self.assertNotIn("unsafe-eval", policy.replace("'wasm-unsafe-eval'", ""))
                self.assertEqual(response.getheader("X-Content-Type-Options"), "nosniff")
        self.assertEqual(request(server.port, "GET", "/")[0], 200)

    def test_the_log_holds_no_secret(self):
        codes = self.make()
        server = self.serve()
        a = Student(server.port, codes["Иванов Иван"])
        a.call("POST", "/api/rows", {"id": "l-1", "state": state()})
        teacher(server.port)
        request(server.port, "POST", "/api/signin", {"code": "ZZZZ-ZZZZ-ZZZZ-ZZZZ"})
        server.stop()
        log = server.stderr()
        self.assertIn("POST /api/rows 200", log)
        self.assertIn("POST /api/signin 401", log)
        for secret in [codes["Иванов Иван"], "ZZZZ", PASSWORD, a.cookie.split("=")[1], a.csrf]:
            self.assertNotIn(secret, log)


def record_many(port, codes, rows_each, answered, lock, stop_after=None):
    """Each student records rows_each rows; `answered` gets (name, id, number)
    for every row answered with a number."""
    def one(name):
        try:
            s = Student(port, codes[name])
        except Exception:
            return
        for i in range(rows_each):
            try:
                status, reply = s.call("POST", "/api/rows", {"id": f"{i}", "state": state(rheostat=i % 180)}, timeout=5)
            except Exception:
                return
            if status == 200:
                with lock:
                    answered.append((name, str(i), reply["number"]))
    with concurrent.futures.ThreadPoolExecutor(max_workers=50) as pool:
        list(pool.map(one, list(codes)))


class FaultTest(ClassCase):
    def check_answered_rows_there(self, answered):
        db = sqlite3.connect(os.path.join(self.folder, "class.sqlite"))
        found = db.execute(
            "SELECT s.name, r.client_id, r.number FROM protocol_rows r JOIN students s ON s.id = r.student_id").fetchall()
        db.close()
        stored = {}
        for name, client_id, number in found:
            self.assertNotIn((name, client_id), stored, "a row twice")
            stored[(name, client_id)] = number
        for name, client_id, number in answered:
            self.assertEqual(stored.get((name, client_id)), number, f"{name} {client_id} answered but not stored")
        return stored

    def test_kill_9_while_200_students_record_loses_no_answered_row(self):
        names = [(f"Студент {i:03}", "ЭТ-2" + str(i % 3)) for i in range(200)]
        codes = self.make(names)
        server = self.serve()
        answered, lock = [], threading.Lock()
        worker = threading.Thread(target=record_many, args=(server.port, codes, 10, answered, lock))
        worker.start()
        deadline = time.time() + 20
        while len(answered) < 400 and time.time() < deadline:
            time.sleep(0.01)
        server.process.kill()  # SIGKILL: nothing is finished
        server.process.wait()
        worker.join()
        self.assertGreater(len(answered), 0)
        restarted = self.serve()
        stored = self.check_answered_rows_there(answered)
        # A retry of every row, answered or not, after the restart: none twice.
        first = names[0][0]
        s = Student(restarted.port, codes[first])
        for i in range(10):
            s.call("POST", "/api/rows", {"id": str(i), "state": state(rheostat=i)})
        rows = s.call("GET", "/api/rows")[1]["rows"]
        self.assertEqual(sorted(r["id"] for r in rows), sorted(str(i) for i in range(10)))
        self.assertEqual([r["number"] for r in rows], list(range(1, 11)))
        print(f"\nkill -9: {len(answered)} rows answered before it, {len(stored)} stored", file=sys.stderr)

    def test_sigterm_finishes_the_requests_in_flight(self):
        names = [(f"Студент {i:03}", "") for i in range(50)]
        codes = self.make(names)
        server = self.serve()
        answered, lock = [], threading.Lock()
        worker = threading.Thread(target=record_many, args=(server.port, codes, 20, answered, lock))
        worker.start()
        while len(answered) < 100:
            time.sleep(0.01)
        self.assertEqual(server.stop(signal.SIGTERM), 0)
        worker.join()
        self.check_answered_rows_there(answered)
        self.assertIn("stopped", server.stderr())

    def test_a_damaged_database_is_named_with_its_reason(self):
        self.make()
        path = os.path.join(self.folder, "class.sqlite")
        for suffix in ("-wal", "-shm"):
            if os.path.exists(path + suffix):
                os.remove(path + suffix)
        with open(path, "r+b") as f:
            f.write(b"this is no database" * 10)
        result = subprocess.run([PROGRAM, "serve", self.folder, "--listen", "127.0.0.1:0"], capture_output=True,
                                text=True, timeout=10)
        self.assertEqual(result.returncode, 1)
        self.assertIn(path + ": ", result.stderr)
        self.assertIn("not a database", result.stderr)

    def test_a_read_only_folder_is_named_with_its_reason(self):
        self.make()
        path = os.path.join(self.folder, "class.sqlite")
        for suffix in ("-wal", "-shm"):
            if os.path.exists(path + suffix):
                os.remove(path + suffix)
        os.chmod(self.folder, 0o500)
        os.chmod(path, 0o400)
        command = [PROGRAM, "serve", self.folder, "--listen", "127.0.0.1:0"]
        if os.geteuid() == 0:  # root writes anywhere: the server runs as nobody, as a service would
            subprocess.run(["chown", "-R", "nobody", self.tmp], check=True)
            os.chmod(self.tmp, 0o755)
            command = ["runuser", "-u", "nobody", "--"] + command
        result = subprocess.run(command, capture_output=True, text=True, timeout=10)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn(path + ": ", result.stderr)
        self.assertRegex(result.stderr, "readonly|read-only|unable to open|Permission denied")

    @unittest.skipUnless(os.geteuid() == 0, "mounting a small file system needs root")
    def test_a_full_disk_answers_no_row_it_did_not_store(self):
        small = os.path.join(self.tmp, "small")
        os.mkdir(small)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=600k", "tmpfs", small]).returncode != 0:
            if os.environ.get("CI") == "true":
                self.fail("cannot mount a tmpfs")
            self.skipTest("cannot mount a tmpfs here")
        try:
            self.folder = os.path.join(small, "class")
            codes = self.make([("Иванов Иван", "")])
            server = self.serve()
            s = Student(server.port, codes["Иванов Иван"])
            answered, refused = [], 0
            note = "n" * 100  # the longest a row of the protocol holds
            for i in range(8000):
                status, reply = s.call("POST", "/api/rows", {"id": f"f{i}", "state": state(rheostat=i % 180), "note": note})
                if status == 200:
                    answered.append(("Иванов Иван", f"f{i}", reply["number"]))
                else:
                    self.assertEqual(status, 503)
                    refused += 1
                    if refused > 5:
                        break
            self.assertGreater(refused, 0, "the disk never filled")
            self.assertIn("database or disk is full", server.stderr())
            self.assertIn(os.path.join(self.folder, "class.sqlite"), server.stderr())
            self.assertEqual(request(server.port, "GET", "/healthz")[0], 200)  # still up
            server.stop()
            self.check_answered_rows_there(answered)
        finally:
            for server in self.servers:
                if server.process.poll() is None:
                    server.process.kill()
                    server.process.wait()
            if subprocess.run(["umount", small]).returncode != 0:
                subprocess.run(["umount", "-l", small])


class CommandTest(ClassCase):
    def test_backup_while_serving_holds_the_rows(self):
        codes = self.make()
        server = self.serve()
        a = Student(server.port, codes["Иванов Иван"])
        for i in range(5):
            a.call("POST", "/api/rows", {"id": f"b{i}", "state": state(rheostat=i)})
        copy = os.path.join(self.tmp, "copy.sqlite")
        subprocess.run([PROGRAM, "backup", self.folder, copy], check=True, capture_output=True)
        db = sqlite3.connect(copy)
        self.assertEqual(db.execute("SELECT count(*) FROM protocol_rows").fetchone()[0], 5)
        self.assertEqual(os.stat(copy).st_mode & 0o077, 0)

    def test_init_refuses_a_second_class_and_keeps_the_first(self):
        codes = self.make()
        again = subprocess.run([PROGRAM, "init", self.folder, "--names", self.folder + "-names.txt",
                                "--password-file", self.folder + "-names.txt.pw"], capture_output=True, text=True)
        self.assertEqual(again.returncode, 1)
        self.assertIn("holds a class already", again.stderr)
        subprocess.run([PROGRAM, "handout", self.folder], check=True, capture_output=True)
        self.assertEqual(init_codes(self.folder), codes)
        self.assertEqual(os.stat(os.path.join(self.folder, "class.sqlite")).st_mode & 0o077, 0)
        self.assertEqual(os.stat(os.path.join(self.folder, "handout.csv")).st_mode & 0o077, 0)

    def test_the_variants_are_those_assign_draws(self):
        self.make()
        assigned = os.path.join(self.tmp, "assigned")
        subprocess.run([READINGS, "--names", self.folder + "-names.txt", "--assign", assigned, "--seed", "7", "--hidden"],
                       check=True, capture_output=True)
        files = {}
        for name in os.listdir(assigned):
            if not name.endswith(".twoport-variant"):
                continue
            with open(os.path.join(assigned, name), encoding="utf-8") as f:
                pairs = dict(line.split(" = ", 1) for line in f.read().splitlines() if " = " in line)
            files[pairs["student"]] = (int(pairs["variant"]), [pairs[k] for k in ("R1", "L1", "R", "C1")], pairs["values"])
        server = self.serve()
        t = teacher(server.port)
        listed = {s["student"]: (s["variant"], s["values"], "hidden" if s["hidden"] else "shown")
                  for s in t.call("GET", "/api/teacher/students")[1]["students"]}
        self.assertEqual(listed, files)
        db = sqlite3.connect(os.path.join(self.folder, "class.sqlite"))
        self.assertEqual(db.execute("PRAGMA journal_mode").fetchone()[0], "wal")
        db.close()

    def test_the_password_is_asked_twice_on_the_terminal_and_kept_as_a_hash(self):
        names = os.path.join(self.tmp, "names.txt")
        with open(names, "w", encoding="utf-8") as f:
            f.write("Иванов Иван\tЭТ-21\n")
        for typed, status in [("terminal-pass-1\nterminal-pass-2\n", 1), ("terminal-pass-1\nterminal-pass-1\n", 0)]:
            with self.subTest(typed=typed):
                main, terminal = pty.openpty()
                process = subprocess.Popen([PROGRAM, "init", self.folder, "--names", names], stdin=terminal,
                                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                os.close(terminal)
                time.sleep(0.3)
                os.write(main, typed.encode())
                out, err = process.communicate(timeout=20)
                os.close(main)
                self.assertEqual(process.returncode, status, err)
        self.assertIn(b"The teacher's password", err)
        db = sqlite3.connect(os.path.join(self.folder, "class.sqlite"))
        stored = db.execute("SELECT value FROM meta WHERE key = 'teacher_password'").fetchone()[0]
        db.close()
        self.assertTrue(stored.startswith("$argon2id$"), stored)
        self.assertNotIn("terminal-pass-1", stored)
        server = self.serve()
        self.assertEqual(request(server.port, "POST", "/api/teacher/signin", {"password": "terminal-pass-1"})[0], 200)

    def test_the_id_number_and_e_mail_of_the_list_are_kept(self):
        names = os.path.join(self.tmp, "names.txt")
        with open(names, "w", encoding="utf-8") as f:
            f.write("Иванов Иван;ЭТ-21;ivanov@example.org;12345\nПетрова Анна\n")
        with open(self.folder + ".pw", "w") as f:
            f.write(PASSWORD + "\n")
        subprocess.run([PROGRAM, "init", self.folder, "--names", names, "--password-file", self.folder + ".pw"],
                       check=True, capture_output=True)
        server = self.serve()
        listed = {s["student"]: (s["id_number"], s["email"])
                  for s in teacher(server.port).call("GET", "/api/teacher/students")[1]["students"]}
        self.assertEqual(listed, {"Иванов Иван": ("12345", "ivanov@example.org"), "Петрова Анна": ("", "")})

    def test_codes_are_long_and_typed_loosely(self):
        codes = self.make()
        server = self.serve()
        for code in codes.values():
            self.assertRegex(code, r"^[0-9A-HJKMNP-TV-Z]{4}(-[0-9A-HJKMNP-TV-Z]{4}){3}$")  # 80 bits
        code = codes["Иванов Иван"]
        typed = code.lower().replace("-", " ").replace("0", "o").replace("1", "l")
        self.assertEqual(request(server.port, "POST", "/api/signin", {"code": typed})[1]["student"], "Иванов Иван")

    def test_wrong_codes_slow_an_address_down_but_never_lock_it_out(self):
        codes = self.make()
        server = self.serve()
        statuses = [request(server.port, "POST", "/api/signin", {"code": "AAAA-AAAA-AAAA-AAA" + str(i)})[0]
                    for i in range(8)]
        self.assertEqual(statuses[:5], [401] * 5)
        self.assertIn(429, statuses[5:])
        deadline = time.time() + 10
        while True:
            status = request(server.port, "POST", "/api/signin", {"code": codes["Иванов Иван"]})[0]
            if status == 200 or time.time() > deadline:
                break
            time.sleep(0.2)
        self.assertEqual(status, 200)


class LanguageTest(ClassCase):
    def test_refusals_and_faults_are_worded_in_the_requests_language(self):
        """The API's errors in the language a request asks for (its body's
        "language", or ?language=en), Russian without one; the statuses and
        the members a client acts on whatever the language."""
        self.make()
        site = os.path.join(self.tmp, "site")
        os.mkdir(site)
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        ts = [os.path.join(root, "translations", f) for f in os.listdir(os.path.join(root, "translations"))
              if f.endswith("_en.ts")]
        subprocess.run([sys.executable, os.path.join(root, "web", "translations-to-json.py"),
                        os.path.join(site, "translations-en.json")] + ts, check=True)
        server = self.serve(site=site, extra=["--max-rows", "5"])
        port = server.port
        a = Student(port, self.codes["Иванов Иван"])
        t = teacher(port)
        for n in range(5):
            self.assertEqual(a.call("POST", "/api/rows", {"id": f"r{n}", "state": state()})[0], 200)

        def worded(language, body):
            return dict(body, language=language) if language else body

        def query(language):
            return "?language=en" if language == "en" else ""

        def spoil_the_database():
            db = sqlite3.connect(os.path.join(self.folder, "class.sqlite"))
            with db:
                db.execute("INSERT OR REPLACE INTO meta (key, value) VALUES ('require_calculation', 'many')")
            db.close()

        json_type = {"Content-Type": "application/json"}
        # Six wrong guesses from this address in all, each answered: the
        # throttle slows only the next (server/guess-throttle.h).
        # (what, before it, the request in a language (None: none asked for), status, the member a client reads,
        #  Russian, English); each "error" unless the member says otherwise
        table = [
            ("a wrong code", None,
             lambda l: request(port, "POST", "/api/signin", worded(l, {"code": "AAAA-AAAA-AAAA-AAAA"}))[:2], 401, {},
             "в классе нет студента с таким кодом", "no student has this code"),
            ("no session", None, lambda l: request(port, "GET", "/api/me" + query(l))[:2], 401, {},
             "вход не выполнен", "not signed in"),
            ("no CSRF token", None,
             lambda l: a.call("POST", "/api/rows", worded(l, {"id": "x", "state": state()}), csrf=False), 403, {},
             "нет CSRF-токена или он не этого сеанса", "missing or wrong CSRF token"),
            ("a note too long", None,
             lambda l: a.call("PUT", "/api/rows/1/note", worded(l, {"note": "я" * 101})), 400, {},
             "note: текст не длиннее 100 символов", "note: a text up to 100 characters"),
            ("a row not there", None, lambda l: a.call("PUT", "/api/rows/7/note", worded(l, {"note": "x"})), 404, {},
             "в вашем протоколе нет строки 7", "your protocol has no row 7"),
            ("a body of no object", None,
             lambda l: a.call("POST", "/api/recalculate" + query(l), raw=b"[1, 2]", headers=json_type), 400, {},
             "тело запроса — не объект JSON", "the body is not a JSON object"),
            ("the row limit", None, lambda l: a.call("POST", "/api/rows", worded(l, {"id": "six", "state": state()})),
             409, {"refused": "full"}, "В протоколе уже 5 строк: больше сервер класса не записывает",
             "The protocol already has 5 rows: the class server records no more"),
            ("a wrong password", None,
             lambda l: request(port, "POST", "/api/teacher/signin", worded(l, {"password": "guess"}))[:2], 401, {},
             "неверный пароль", "wrong password"),
            ("a student without a name", None,
             lambda l: t.call("POST", "/api/teacher/students", worded(l, {"student": " ", "group": "ЭТ-21"})), 400, {},
             "student: нужны фамилия и имя", "student: a name is needed"),
            ("hand-in closed", lambda: t.call("PUT", "/api/teacher/closing", {"closes_at": 1}),
             lambda l: a.call("POST", "/api/handin", worded(l, {})), 409, {"refused": "closed"},
             "приём работ в классе закрыт", "the class is closed for hand-in"),
            ("the database unusable", spoil_the_database, lambda l: a.call("GET", "/api/me" + query(l)), 503, {},
             "база данных класса сейчас недоступна: ничего не сохранено",
             "the class's database cannot be used now; nothing was stored"),
        ]
        for what, before, call, status, members, russian, english in table:
            if before:
                before()
            for language, said in ((None, russian), ("ru", russian), ("en", english)):
                with self.subTest(what=what, language=language):
                    got, reply = call(language)
                    self.assertEqual(got, status, reply)
                    text = reply.pop("message" if "message" in reply else "error")
                    self.assertEqual(text, said)
                    self.assertEqual(reply, members)
        self.assertEqual(len(a.call("GET", "/api/rows")[1]["rows"]), 5)


def init_codes(folder):
    import csv
    with open(os.path.join(folder, "handout.csv"), encoding="utf-8") as f:
        return {row[0]: row[3] for row in list(csv.reader(f))[1:]}


def main():
    global PROGRAM, READINGS, SITE
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--readings", required=True)
    parser.add_argument("--site")
    args, rest = parser.parse_known_args()
    PROGRAM, READINGS, SITE = os.path.abspath(args.program), os.path.abspath(args.readings), args.site
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
