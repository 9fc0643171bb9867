#!/usr/bin/env python3
"""Reads text off a screenshot by matching cells against the console fonts.

The program draws its labels, read-outs and help lines with 8-pixel-wide
CP437 bitmap fonts converted from the Linux console fonts, so a cell of a
screenshot holds exactly one glyph: the pixels of the foreground colour form
its bitmap. Every cell is compared with the 256 glyphs of the font; a cell
that matches none reads as a control picture (U+FFFD).

  glyphs.py text SHOT.png X Y CELLS [--font 16|8] [--fg R,G,B]
      prints the text of CELLS cells starting at screen point (X, Y)
  glyphs.py expect SHOT.png X Y --text TEXT [--font 16|8] [--fg R,G,B]
      exit 0 when the cells read TEXT (trailing blanks included), else
      prints what they read and exits 1
"""
import argparse
import gzip
import subprocess
import sys

FONTS = {
    16: "/usr/share/consolefonts/default8x16.psf.gz",
    8: "/usr/share/consolefonts/cp865-8x8.psf.gz",
}
_cache = {}


def load_font(height):
    if height in _cache:
        return _cache[height]
    data = gzip.open(FONTS[height]).read()
    if data[0:2] != b"\x36\x04" or data[3] != height:
        sys.exit("%s is not an 8x%d PSF1 font" % (FONTS[height], height))
    glyphs = [data[4 + c * height:4 + (c + 1) * height] for c in range(256)]
    _cache[height] = glyphs
    return glyphs


def read_rgb(shot, x, y, w, h):
    raw = subprocess.run(
        ["/usr/bin/convert", shot, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
         "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    if len(raw) != w * h * 3:
        sys.exit("region %dx%d+%d+%d is not inside %s" % (w, h, x, y, shot))
    return raw


def read_text(shot, x, y, cells, height=16, fg=(128, 128, 128)):
    """The text of `cells` glyph cells of the font at (x, y), as str."""
    glyphs = load_font(height)
    w = 8 * cells
    raw = read_rgb(shot, x, y, w, height)
    want = bytes(fg)
    # A blank cell matches several glyphs (NUL, space, 0xFF); read it as space.
    index = {}
    for code in range(255, -1, -1):
        index[glyphs[code]] = code
    index[glyphs[32]] = 32
    out = []
    for k in range(cells):
        rows = bytearray()
        for row in range(height):
            bits = 0
            for col in range(8):
                i = (row * w + k * 8 + col) * 3
                if raw[i:i + 3] == want:
                    bits |= 0x80 >> col
            rows.append(bits)
        code = index.get(bytes(rows))
        out.append("\ufffd" if code is None else bytes([code]).decode("cp437"))
    return "".join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("verb", choices=["text", "expect"])
    ap.add_argument("shot")
    ap.add_argument("x", type=int)
    ap.add_argument("y", type=int)
    ap.add_argument("cells", type=int, nargs="?")
    ap.add_argument("--font", type=int, default=16, choices=[8, 16])
    ap.add_argument("--fg", default="128,128,128")
    ap.add_argument("--text")
    a = ap.parse_args()
    fg = tuple(int(v) for v in a.fg.split(","))
    if a.verb == "text":
        print(read_text(a.shot, a.x, a.y, a.cells, a.font, fg))
        return 0
    got = read_text(a.shot, a.x, a.y, len(a.text), a.font, fg)
    if got != a.text:
        print(got)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
