#!/usr/bin/env python3
"""The English of the program's .ts files as one JSON list for the page:
[[context, source, translation], ...], a plural message's translation the
list of its forms. Unfinished entries are left out, so the page shows their
Russian source as the desktop does."""
import json
import sys
import xml.etree.ElementTree as ET

entries = []
for path in sys.argv[2:]:
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                continue
            if message.get("numerus") == "yes":
                forms = [form.text or "" for form in translation.iter("numerusform")]
                entries.append([name, message.findtext("source"), forms])
            else:
                entries.append([name, message.findtext("source"), translation.text or ""])
with open(sys.argv[1], "w", encoding="utf-8") as out:
    json.dump(entries, out, ensure_ascii=False, separators=(",", ":"))
