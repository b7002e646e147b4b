"""A class on a running twoport-class, for the server's tests: a class
folder made with init, a server on a free loopback port, and students that
sign in and call the API as the page does."""
import http.client
import json
import os
import re
import signal
import socket
import subprocess
import tempfile
import time

PASSWORD = "teacher-password-1"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def init_class(program, folder, names, hidden=True, seed=7, database=None, extra=()):
    names_file = os.path.join(os.path.dirname(folder) or ".", os.path.basename(folder) + "-names.txt")
    with open(names_file, "w", encoding="utf-8") as f:
        f.write("".join(f"{name}\t{group}\n" for name, group in names))
    password_file = names_file + ".pw"
    with open(password_file, "w") as f:
        f.write(PASSWORD + "\n")
    args = [program, "init", folder, "--names", names_file, "--seed", str(seed), "--password-file", password_file]
    if hidden:
        args.append("--hidden")
    if database:
        args += ["--database", database]
    subprocess.run(args + list(extra), check=True, capture_output=True)
    subprocess.run([program, "handout", folder], check=True, capture_output=True)
    codes = {}
    with open(os.path.join(folder, "handout.csv"), encoding="utf-8") as f:
        import csv
        for row in list(csv.reader(f))[1:]:
            codes[row[0]] = row[3]
    return codes


class Server:
    def __init__(self, program, folder, site=None, database=None, extra=()):
        self.port = free_port()
        args = [program, "serve", folder, "--listen", f"127.0.0.1:{self.port}"] + list(extra)
        if site:
            args += ["--site", site]
        if database:
            args += ["--database", database]
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(args, stderr=self.log, stdout=subprocess.DEVNULL)
        deadline = time.time() + 10
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("twoport-class serve stopped: " + self.stderr())
            try:
                if request(self.port, "GET", "/healthz")[0] == 200:
                    return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("twoport-class serve did not answer")

    def stderr(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def stop(self, sig=signal.SIGTERM):
        if self.process.poll() is None:
            self.process.send_signal(sig)
        return self.process.wait(timeout=30)

    def close(self, sig=signal.SIGTERM):
        """Stopped, if it still runs, and its log closed: a test's tearDown."""
        self.stop(sig)
        self.log.close()


def request(port, method, path, body=None, headers=None, raw=None, timeout=10):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    all_headers = dict(headers or {})
    data = raw
    if body is not None:
        data = json.dumps(body).encode()
        all_headers.setdefault("Content-Type", "application/json")
    try:
        connection.request(method, path, body=data, headers=all_headers)
        response = connection.getresponse()
        text = response.read().decode("utf-8", "replace")
        try:
            parsed = json.loads(text)
        except ValueError:
            parsed = text
        return response.status, parsed, response
    finally:
        connection.close()


def fetch_bytes(port, cookie, path, timeout=10):
    """The body of a GET as bytes, with the session's cookie: a CSV or a ZIP."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        connection.request("GET", path, headers={"Cookie": cookie})
        return connection.getresponse().read()
    finally:
        connection.close()

def state(fields=("", "", "", ""), short=False, load=True, c0=False, reverse=False, voltage=100, rheostat=100,
          power="on", separator=","):
    return {"fields": list(fields), "switches": [short, load, c0, reverse], "sliders": [voltage, rheostat],
            "power": power, "separator": separator}


def whole_exercise(student, note=""):
    """The eight rows of the four tests and a load row, recorded."""
    n = 0
    for reverse in (False, True):
        for c0 in (False, True):
            for controls in (dict(load=False), dict(load=True, short=True)):
                n += 1
                status = student.call("POST", "/api/rows", {"id": f"row-{n}", "note": note,
                                                            "state": state(reverse=reverse, c0=c0, **controls)})[0]
                assert status == 200, status
    load = {"id": "row-load", "note": note, "state": state(load=True, rheostat=50)}
    assert student.call("POST", "/api/rows", load)[0] == 200


def references(readings, protocol, folder):
    """The reference of every student cell, as the teacher's command line
    (twoport-readings --verify) gives them for a protocol with a student's
    section: the student's calculator in the tests."""
    path = os.path.join(folder, "for-references.csv")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(protocol)
    checked = subprocess.run([readings, "--verify", path, "--format", "json"], capture_output=True, text=True)
    cells = json.loads(checked.stdout)["files"][0]["calculation"]["cells"]
    return {cell["name"]: cell["reference"] for cell in cells if cell["reference"]}


def slipped(text, factor):
    """A value's text with its modulus `factor` times the text's."""
    number = re.match(r"-?[0-9]+([.,][0-9]+)?", text)
    value = float(number.group(0).replace(",", ".")) * factor
    return f"{value:.4g}".replace(".", ",") + text[number.end():]


class Student:
    def __init__(self, port, code, cookie_name="twoport_session", signin="/api/signin", key="code"):
        self.port = port
        status, reply, response = request(port, "POST", signin, {key: code})
        if status != 200:
            raise RuntimeError(f"sign-in refused: {status} {reply}")
        cookie = response.getheader("Set-Cookie")
        self.set_cookie = cookie
        self.cookie = cookie.split(";")[0]
        self.csrf = reply["csrf"]
        self.me = reply

    def call(self, method, path, body=None, csrf=True, headers=None, **kw):
        h = {"Cookie": self.cookie}
        if csrf:
            h["X-CSRF-Token"] = self.csrf
        h.update(headers or {})
        return request(self.port, method, path, body, h, **kw)[:2]


def teacher(port):
    return Student(port, PASSWORD, signin="/api/teacher/signin", key="password")
