#!/usr/bin/env python3
"""Writes a UTF-8 text file as UTF-16 LE with a byte-order mark (the form of HTML resources).

Usage: utf16_text.py INPUT OUTPUT
"""
import sys

with open(sys.argv[1], encoding="utf-8") as source:
    text = source.read()
with open(sys.argv[2], "wb") as target:
    target.write(b"\xff\xfe" + text.encode("utf-16-le"))
