#!/usr/bin/env python3
"""Writes UTF-8 text as C++ string literals of code page 437 bytes, the form
every text of texts/texts_<code>.cpp takes (e acute is \\x82).

  tools/cp437_literal.py < lines.txt     one literal per input line
  tools/cp437_literal.py 'Größe'         one literal per argument

A character the code page lacks stops the script with its line and column.
An escape that a hex digit follows ends its literal ("\\x82" "e"), as C++
would read the digit into the escape otherwise.
"""
import sys

# The cells below 0x20 and 0x7F are glyphs in the fonts (arrows among them),
# which Python's cp437 codec reads as control characters.
GLYPHS = {
    "\u263A": 0x01, "\u263B": 0x02, "\u2665": 0x03, "\u2666": 0x04, "\u2663": 0x05,
    "\u2660": 0x06, "\u2022": 0x07, "\u25D8": 0x08, "\u25CB": 0x09, "\u25D9": 0x0A,
    "\u2642": 0x0B, "\u2640": 0x0C, "\u266A": 0x0D, "\u266B": 0x0E, "\u263C": 0x0F,
    "\u25BA": 0x10, "\u25C4": 0x11, "\u2195": 0x12, "\u203C": 0x13, "\u00B6": 0x14,
    "\u00A7": 0x15, "\u25AC": 0x16, "\u21A8": 0x17, "\u2191": 0x18, "\u2193": 0x19,
    "\u2192": 0x1A, "\u2190": 0x1B, "\u221F": 0x1C, "\u2194": 0x1D, "\u25B2": 0x1E,
    "\u25BC": 0x1F, "\u2302": 0x7F,
}


def literal(text, where):
    out = '"'
    pending_escape = False
    for col, ch in enumerate(text):
        if ch in GLYPHS:
            code = GLYPHS[ch]
        elif ch == "\n":
            code = None
        else:
            try:
                code = ch.encode("cp437")[0]
            except UnicodeEncodeError:
                sys.exit("%s, column %d: %r has no byte in code page 437" % (where, col + 1, ch))
        if ch == "\n":
            piece = "\\n"
        elif code >= 0x80 or code < 0x20 or code == 0x7F:
            piece = "\\x%02X" % code
        elif ch in '"\\':
            piece = "\\" + ch
        else:
            piece = ch
        if pending_escape and piece[0] in "0123456789abcdefABCDEF":
            out += '" "'
        out += piece
        pending_escape = piece.startswith("\\x")
    return out + '"'


def main():
    lines = sys.argv[1:] if len(sys.argv) > 1 else sys.stdin.read().split("\n")
    if len(sys.argv) == 1 and lines and lines[-1] == "":
        lines.pop()
    for n, line in enumerate(lines, 1):
        print(literal(line.replace("\\n", "\n"), "line %d" % n))


if __name__ == "__main__":
    main()
