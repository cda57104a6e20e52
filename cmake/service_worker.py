#!/usr/bin/env python3
"""Writes the page's service worker: every file the page fetches, cached on the first visit so
later visits play without a network. Its version is a digest of those files' bytes, so a new
build is a new worker, whose cache is filled whole before it takes over and which then deletes
the old one: a page never mixes two builds.
    service_worker.py DIR TEMPLATE    (writes DIR/sw.js)"""
import hashlib
import os
import sys

FILES = ["./", "index.html", "texts.js", "ostwick-data.js", "ostwick.js", "ostwick.wasm.gz",
         "ostwick.data.gz", "manifest.webmanifest", "icon-192.png", "icon-512.png",
         "icon-maskable-512.png"]

root, template = sys.argv[1], sys.argv[2]
digest = hashlib.sha256()
for name in FILES[1:]:
    digest.update(name.encode() + b"\0")
    with open(os.path.join(root, name), "rb") as f:
        digest.update(f.read())
with open(template, encoding="utf-8") as f:
    text = f.read()
text = text.replace("@VERSION@", digest.hexdigest()[:16]).replace(
    "@FILES@", ", ".join(f"'{name}'" for name in FILES))
out = os.path.join(root, "sw.js")
try:
    with open(out, encoding="utf-8") as f:
        if f.read() == text:
            sys.exit(0)
except FileNotFoundError:
    pass
with open(out + ".tmp", "w", encoding="utf-8") as f:
    f.write(text)
os.replace(out + ".tmp", out)
