#!/usr/bin/python3
"""Builds the screenplay font "Courier Marrowquill" from Liberation Mono.

The page layout rests on a character advance of exactly 0.6 em (ten
characters an inch at 12 points). Liberation Mono advances 1229 units of
2048 (0.60009 em), so the font is rescaled to 1000 units an em, where the
advance is exactly 600, and renamed, as its licence asks of a modified font.
Its line is one em (ascent 800, descent 200, no gap), so that 12-point text
runs six lines an inch as screenplay pages are counted; Liberation Mono's own
line is 1.13 em, which would put 14-point lines on the page.
"""
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.scaleUpem import scale_upem

OLD_FAMILY = "Liberation Mono"
NEW_FAMILY = "Courier Marrowquill"


def rename(font):
    for record in font["name"].names:
        if record.nameID in (0, 13, 14):  # copyright and licence stay as they are
            continue
        text = record.toUnicode()
        new = text.replace(OLD_FAMILY, NEW_FAMILY).replace(
            OLD_FAMILY.replace(" ", ""), NEW_FAMILY.replace(" ", ""))
        if new != text:
            record.string = new


def set_line_metrics(font):
    ascent, descent = 800, 200
    hhea = font["hhea"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    os2 = font["OS/2"]
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, descent
    os2.fsSelection |= 1 << 7  # the typographic metrics are the ones to use


def main(source, target):
    font = TTFont(source)
    scale_upem(font, 1000)
    advances = {adv for adv, _ in font["hmtx"].metrics.values() if adv}
    if advances != {600}:
        sys.exit(f"{source}: advances {sorted(advances)} are not all 600 units")
    set_line_metrics(font)
    rename(font)
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make-screenplay-font.py SOURCE.ttf TARGET.ttf")
    main(sys.argv[1], sys.argv[2])
