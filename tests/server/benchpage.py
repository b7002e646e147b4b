"""The bench page on a running twoport-class, driven in headless Chromium
as a student drives it: the code typed into «Вход в класс», the switches
clicked, the rows recorded with Ctrl+R, the calculation typed into the
tables' editors, «Проверить» and «Сдать работу» pressed.

    page = BenchPage(chromium(), port)
    page.sign_in(code)            # the page opened, the variant the server's
    page.switch_on()              # 180 V, ON
    page.whole_exercise()         # the eight rows of the four tests and a load row
    page.find_note(0).send_keys("лампа мигала", Keys.TAB)   # the first row's note
    page.type_cell("z 1хх", "94,3")
    page.check()                  # -> "Проверка 1: …"
    page.hand_in()                # -> "Работа сдана и принята"
"""

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

def chromium(language="ru-RU"):
    """A headless Chromium in `language` (Russian unless told), its console kept
    (the policy's breaches are read from it). The page follows the profile's
    languages, which --lang alone does not set."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", f"--lang={language}", "--window-size=1200,900"):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"intl.accept_languages": f"{language},{language.split('-')[0]}"})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def axe_violations(driver, axe_path):
    """axe-core's findings on the page as it is now: "rule: help" each."""
    with open(axe_path, encoding="utf-8") as f:
        driver.execute_script(f.read())
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document).then(r => done(r.violations.map(v => v.id + ': ' + v.help)));")

class BenchPage:
    def __init__(self, driver, port):
        self.driver = driver
        self.origin = f"http://127.0.0.1:{port}"
        self.url = self.origin + "/index.html"

    def wait(self, condition, timeout=20):
        return WebDriverWait(self.driver, timeout).until(lambda d: condition())

    def find(self, id):
        return self.driver.find_element(By.ID, id)

    def click(self, element):
        # A click event as the element's own: the layout is the page test's.
        self.driver.execute_script("arguments[0].click()", element)

    def open(self):
        self.driver.get(self.url)

    def sign_in(self, code):
        """Opens the page and signs in with the code as typed; waits for the bench."""
        self.open()
        self.wait(lambda: self.find("signInCode")).send_keys(code)
        self.click(self.find("signInButton"))
        self.wait(lambda: self.driver.execute_script("return window.benchReadyAt !== undefined"))

    def leave(self):
        """The page closed, the student's cookie and the page's storage gone:
        the browser is the next student's, as a fresh one would be."""
        self.driver.get("about:blank")
        self.driver.execute_cdp_cmd("Network.clearBrowserCookies", {})
        self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": self.origin, "storageTypes": "all"})

    def set_box(self, id, checked):
        box = self.find(id)
        if box.is_selected() != checked:
            self.click(box)

    def readings(self):
        return [self.find(i).text for i in ("Label7", "Label11", "Label12", "Label13", "Label14")]

    def switch_on(self):
        """The voltage slider to its end (180 V), then ON."""
        self.find("U1track").send_keys(Keys.END)
        self.click(self.find("Button1"))
        self.wait(lambda: self.readings()[0] == "180")

    def rows_shown(self):
        return len(self.driver.find_elements(By.CSS_SELECTOR, "#measurements tbody tr"))

    def record(self, expected_rows):
        """Ctrl+R; waits until the table has `expected_rows` rows (the server answered)."""
        self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "r")
        self.wait(lambda: self.rows_shown() == expected_rows)

    def whole_exercise(self):
        """The eight rows of the four tests (open and short circuit, without
        and with C0, direct and reverse) and one under load; the source on.
        Gives the rows shown after."""
        rows = self.rows_shown()
        tests = [(reverse, c0, load, short) for reverse in (False, True) for c0 in (False, True)
                 for load, short in ((False, False), (True, True))]
        for reverse, c0, load, short in tests:
            self.set_box("obratnoecheck", reverse)
            self.set_box("c0check", c0)
            self.set_box("hhcheck", load)
            self.set_box("kzcheck", short)
            rows += 1
            self.record(rows)
        self.set_box("kzcheck", False)
        rows += 1
        self.record(rows)
        return rows

    def find_note(self, row):
        """The note editor of row `row` (from 0) of the measurements' table."""
        return self.driver.find_element(By.CSS_SELECTOR, f'#measurements input[type=text][data-row="{row}"]')

    def editor(self, name):
        return self.wait(lambda: self.driver.find_element(By.CSS_SELECTOR, f'input.calculation[data-cell="{name}"]'))

    def type_cell(self, name, text, *then):
        """The text typed into the cell's editor, then Tab (or `then`)."""
        self.editor(name).send_keys(text, *(then or (Keys.TAB,)))
        self.driver.execute_async_script("setTimeout(arguments[0], 0)")  # the tables follow a moment later

    def texts(self):
        """Each filled editor's text, by its cell."""
        return self.driver.execute_script(
            "return Object.fromEntries([...document.querySelectorAll('input.calculation')]"
            ".filter(i => i.value).map(i => [i.dataset.cell, i.value]))")

    def marks(self):
        """Each filled editor's mark as shown beside it, None for none."""
        return self.driver.execute_script(
            "return Object.fromEntries([...document.querySelectorAll('input.calculation')].filter(i => i.value)"
            ".map(i => [i.dataset.cell, i.parentElement.querySelector('.mark')?.textContent ?? null]))")

    def status(self):
        return self.find("protocolStatus").text

    def check(self, count):
        """«Проверить»; gives what the status says of the check `count`."""
        self.click(self.find("checkCalculation"))
        self.wait(lambda: self.status().startswith(f"Проверка {count}"))
        return self.status()

    def hand_in(self):
        """«Сдать работу»; gives the verdict as the page says it."""
        self.click(self.find("handIn"))
        self.wait(lambda: "сдана" in self.status())
        return self.status()

    def calculation_kept(self):
        """What the server keeps of the student's calculation, asked in the student's session."""
        return self.driver.execute_async_script(
            "fetch('api/calculation', {credentials: 'same-origin', cache: 'no-store'})"
            ".then(r => r.json()).then(j => arguments[0](j.calculation))")

    def policy_breaches(self):
        return [e["message"] for e in self.driver.get_log("browser") if "Content Security Policy" in e["message"]]
