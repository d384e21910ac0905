#!/usr/bin/python3
"""Reads an export as another program would, for the formats tests.

html FILE: parses strictly (any parse error fails); prints the text of the
           preformatted block; fails when a script or b element exists.
tab FILE:  reads tab-separated rows; prints the number of fields of each.
"""
import csv
import sys


def read_html(path):
    import html5lib
    with open(path, "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    root = parser.parse(data)
    if parser.documentEncoding != "utf-8":
        print("encoding " + str(parser.documentEncoding), file=sys.stderr)
        return 3
    if root.findall(".//script") or root.findall(".//b"):
        print("markup in the text", file=sys.stderr)
        return 2
    blocks = root.findall(".//pre")
    if len(blocks) != 1:
        print("%d preformatted blocks" % len(blocks), file=sys.stderr)
        return 4
    sys.stdout.buffer.write("".join(blocks[0].itertext()).encode("utf-8"))
    return 0


def read_tab(path):
    with open(path, newline="", encoding="utf-8") as f:
        for row in csv.reader(f, dialect="excel-tab", quoting=csv.QUOTE_NONE):
            print(len(row))
    return 0


def main():
    mode, path = sys.argv[1], sys.argv[2]
    try:
        return read_html(path) if mode == "html" else read_tab(path)
    except Exception as error:  # any reader failure fails the test
        print(type(error).__name__ + ": " + str(error), file=sys.stderr)
        return 1


sys.exit(main())
