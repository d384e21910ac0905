#!/usr/bin/python3
"""Reads an export as another program would, for the formats tests.

html FILE: parses strictly (any parse error fails); prints the text of the
           preformatted block; fails when a script or b element exists.
tab FILE:  reads tab-separated rows; prints the number of fields of each.
rtf DIR:   converts every DIR/*.rtf with a headless LibreOffice (its own
           profile) to UTF-8 text and to flat ODF in DIR/out; prints, for
           every paragraph of each flat file, "file<TAB>points<TAB>text",
           points being the least distance of its lines.
"""
import csv
import glob
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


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


NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}
UNITS = {"pt": 1.0, "in": 72.0, "cm": 72.0 / 2.54, "mm": 72.0 / 25.4, "pc": 12.0}


def points(length):
    for unit, factor in UNITS.items():
        if length.endswith(unit):
            return float(length[: -len(unit)]) * factor
    return None


def least_line_distances(path):
    root = ET.parse(path).getroot()
    styles = {}
    for style in root.iter("{%s}style" % NS["style"]):
        styles[style.get("{%s}name" % NS["style"])] = style

    def least(name, depth=0):
        style = styles.get(name)
        if style is None or depth > 20:
            return None
        props = style.find("style:paragraph-properties", NS)
        if props is not None:
            at_least = props.get("{%s}line-height-at-least" % NS["style"])
            if at_least:
                return points(at_least)
            exact = props.get("{%s}line-height" % NS["fo"])
            if exact and not exact.endswith("%"):
                return points(exact)
        return least(style.get("{%s}parent-style-name" % NS["style"]), depth + 1)

    rows = []
    for paragraph in root.iter("{%s}p" % NS["text"]):
        text = "".join(paragraph.itertext())
        found = least(paragraph.get("{%s}style-name" % NS["text"]))
        rows.append((found if found is not None else 0.0, text))
    return rows


def read_rtf(folder):
    sources = sorted(glob.glob(os.path.join(folder, "*.rtf")))
    out = os.path.join(folder, "out")
    profile = "file://" + os.path.join(os.path.abspath(folder), "profile")
    for target in ("txt:Text (encoded):UTF8", "fodt"):
        subprocess.run(
            ["soffice", "-env:UserInstallation=" + profile, "--headless", "--norestore",
             "--convert-to", target, "--outdir", out] + sources,
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    for source in sources:
        name = os.path.splitext(os.path.basename(source))[0] + ".fodt"
        for distance, text in least_line_distances(os.path.join(out, name)):
            sys.stdout.buffer.write(("%s\t%.2f\t%s\n" % (name, distance, text)).encode("utf-8"))
    return 0


def main():
    mode, path = sys.argv[1], sys.argv[2]
    try:
        if mode == "rtf":
            return read_rtf(path)
        return read_html(path) if mode == "html" else read_tab(path)
    except Exception as error:  # any reader failure fails the test
        print(type(error).__name__ + ": " + str(error), file=sys.stderr)
        return 1


sys.exit(main())
