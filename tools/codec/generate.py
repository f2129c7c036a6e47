#!/usr/bin/env python3
"""Generates the code page 932 table of the program's codec, data/codec/cp932.tsv.

The table is read off glibc's CP932 converter (the Microsoft form of code
page 932: 0x815F is U+FF3C, 0x8160 U+FF5E, 0x817C U+FF0D) and committed, so
that the program itself needs no converter:

  decode  every single byte and byte pair that reads as one character of the
          basic plane (no surrogate): code, character
  encode  for every character that several codes read as, the code the
          converter writes for it (JIS rows before the NEC row 13, before the
          IBM extensions, before the NEC-selected IBM extensions)

ASCII (0x00-0x7F, 0x5C and 0x7E included) is the same in code page 932 and is
not listed. Run it after changing the rules and commit the output with it:

  tools/codec/generate.py          writes the file
  tools/codec/generate.py --check  fails when the committed file differs
"""

import ctypes
import ctypes.util
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "codec", "cp932.tsv")

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                       ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]


class Converter:
    def __init__(self, to, frm):
        self.cd = libc.iconv_open(to, frm)
        if self.cd in (None, ctypes.c_void_p(-1).value):
            sys.exit("generate.py: glibc has no %s to %s converter" % (frm.decode(), to.decode()))

    def convert(self, data):
        """The converted bytes, or None when the input does not convert whole and exactly."""
        src = ctypes.create_string_buffer(data, len(data))
        dst = ctypes.create_string_buffer(16)
        sp = ctypes.c_char_p(ctypes.addressof(src))
        sl = ctypes.c_size_t(len(data))
        dp = ctypes.c_char_p(ctypes.addressof(dst))
        dl = ctypes.c_size_t(16)
        libc.iconv(ctypes.c_void_p(self.cd), None, None, None, None)
        if libc.iconv(ctypes.c_void_p(self.cd), ctypes.byref(sp), ctypes.byref(sl), ctypes.byref(dp), ctypes.byref(dl)) != 0:
            return None
        return dst.raw[:16 - dl.value]


def is_lead(b):
    return 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC


def codes():
    for b in range(0x80, 0x100):
        if not is_lead(b):
            yield bytes([b])
            continue
        for t in range(0x40, 0xFD):
            if t != 0x7F:
                yield bytes([b, t])


def table():
    decoder = Converter(b"UTF-16LE", b"CP932")
    encoder = Converter(b"CP932", b"UTF-16LE")
    decoded = []
    by_char = {}
    for code in codes():
        out = decoder.convert(code)
        if out is None or len(out) != 2:
            continue
        u = out[0] | out[1] << 8
        if 0xD800 <= u <= 0xDFFF or u >= 0xFFFE:
            continue
        decoded.append((code, u))
        by_char.setdefault(u, []).append(code)
    written = []
    for u in sorted(by_char):
        if len(by_char[u]) < 2:
            continue
        out = encoder.convert(bytes([u & 0xFF, u >> 8]))
        if out is None or decoder.convert(out) != bytes([u & 0xFF, u >> 8]):
            sys.exit("generate.py: U+%04X has several codes but does not encode back" % u)
        written.append((u, out))
    lines = [
        "# Code page 932 as glibc's CP932 converter reads and writes it; written by tools/codec/generate.py.",
        "# ASCII is the same in code page 932 and is not listed.",
        "# decode: code (hex bytes) <TAB> character (hex UTF-16)",
        "[decode]",
    ]
    lines += ["%s\t%04X" % (code.hex().upper(), u) for code, u in decoded]
    lines += [
        "# encode: for each character that several codes read as, the character <TAB> the code written",
        "[encode]",
    ]
    lines += ["%04X\t%s" % (u, code.hex().upper()) for u, code in written]
    return "\n".join(lines) + "\n"


def main():
    text = table()
    if "--check" in sys.argv[1:]:
        with open(OUT, encoding="ascii") as f:
            if f.read() != text:
                sys.exit("generate.py: %s differs from what glibc's converter gives" % OUT)
        return
    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
