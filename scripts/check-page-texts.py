#!/usr/bin/env python3
"""Every text the page names by a literal has its English: tr(CONTEXT,
"source") and trn(…) in web/*.js, data-tr, data-tr-label, data-tr-title and
data-tr-desc="CONTEXT|source" in web/*.html, found among the finished
translations of translations/*_en.ts, page-texts.js ("Page") and
class-texts.js ("ClassServer"). A text a script builds at run time is not
seen here; the browser tests look at those. Fails naming each text without
English by its file and line.

    scripts/check-page-texts.py [--root DIR]
"""
import argparse
import glob
import html
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

STRING = r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\''
CALL = re.compile(r"\btrn?\(\s*(" + STRING + r"|kContext)\s*,\s*((?:" + STRING + r")(?:\s*\+\s*(?:" + STRING + r"))*)")
CONTEXT = re.compile(r"\bconst kContext = (" + STRING + r")")
ATTRIBUTE = re.compile(r'\bdata-tr(?:-label|-title|-desc)?="([^"|]*)\|([^"]*)"')
PAGE_LISTS = {"Page": ("page-texts.js", "kPageTexts"), "ClassServer": ("class-texts.js", "kClassServerTexts")}


def literal(text):
    """The value of a JavaScript string literal, or of literals joined by +."""
    parts = re.findall(STRING, text)
    if len(parts) > 1:
        return "".join(literal(part) for part in parts)
    if text.startswith("'"):
        text = '"' + text[1:-1].replace("\\'", "'").replace('"', '\\"') + '"'
    return json.loads(text)


def english(root):
    known = set()
    for path in glob.glob(os.path.join(root, "translations", "*_en.ts")):
        for context in ET.parse(path).getroot().iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                translation = message.find("translation")
                if translation is not None and translation.get("type") not in ("unfinished", "vanished", "obsolete"):
                    known.add((name, message.findtext("source")))
    # The page's own lists as the browser reads them.
    for context, (file, name) in PAGE_LISTS.items():
        url = "file://" + os.path.abspath(os.path.join(root, "web", file))
        script = f"import {{ {name} }} from {json.dumps(url)}; console.log(JSON.stringify({name}));"
        pairs = json.loads(subprocess.run(["node", "--input-type=module", "-e", script], check=True,
                                          capture_output=True, text=True).stdout)
        known.update((context, source) for source, translation in pairs if translation)
    return known


def used(root):
    for path in sorted(glob.glob(os.path.join(root, "web", "*.js")) + glob.glob(os.path.join(root, "web", "*.html"))):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        line_of = lambda at: text.count("\n", 0, at) + 1  # noqa: E731
        own = CONTEXT.search(text)
        for match in CALL.finditer(text):
            context = match.group(1)
            if context == "kContext":
                if not own:
                    continue
                context = own.group(1)
            yield path, line_of(match.start()), literal(context), literal(match.group(2))
        if path.endswith(".html"):
            for match in ATTRIBUTE.finditer(text):
                yield path, line_of(match.start()), html.unescape(match.group(1)), html.unescape(match.group(2))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    root = parser.parse_args().root
    known = english(root)
    missing = [(path, line, context, source) for path, line, context, source in used(root)
               if (context, source) not in known]
    for path, line, context, source in missing:
        print(f"{os.path.relpath(path, root)}:{line}: no English for {context}|{source}")
    if missing:
        sys.exit(1)
    print("page texts: each has its English")


if __name__ == "__main__":
    main()
