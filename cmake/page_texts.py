#!/usr/bin/env python3
"""Writes the web page's own texts (the table's page.* rows) as a script the
page loads: window.ostwickTexts = {key: [English, Korean]}.
    page_texts.py TABLE OUT"""
import json
import sys

table, out = sys.argv[1], sys.argv[2]
texts = {}
with open(table, encoding="utf-8") as f:
    for line in f:
        line = line.rstrip("\r\n")
        if not line or line.startswith("#"):
            continue
        key, english, korean = line.split("\t")
        if key.startswith("page."):
            texts[key] = [english, korean]
with open(out, "w", encoding="utf-8") as f:
    f.write("// Made by the build from assets/text/texts.tsv: the page's own texts, English and Korean.\n")
    f.write("window.ostwickTexts = " + json.dumps(texts, ensure_ascii=False, indent=1) + ";\n")
