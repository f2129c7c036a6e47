#!/usr/bin/env python3
"""Generates the earlier-version key map of the importer.

The rows are produced from the compact rules below (runs of codes, blocks of
fields, per-building and per-floor tables) and written to data/import/:

  keymap.tsv     old item key, field id, family (the key table)
  texts.tsv      old item key, text (the two zone switches)
  copies.tsv     old item key, second field id (values stored twice)
  fireproof.tsv  old item key, old text, check-box field id

Run it after changing a rule and commit the output with it:

  tools/keymap/generate.py          writes the files
  tools/keymap/generate.py --check  fails when the committed files differ
"""

import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT_DIR = os.path.join(ROOT, "data", "import")

# Building codes of buildings 1 to 3 in the application's building pages.
BUILDING_CODE = {1: "007", 2: "008", 3: "009"}


class KeyMap:
    def __init__(self):
        self.rows = []  # (key, id, family)
        self.keys = set()

    def add(self, key, target, family):
        if key in self.keys:
            raise SystemExit(f"duplicate old key {key}")
        self.keys.add(key)
        self.rows.append((key, target, family))


def groups(code):
    return [int(code[i:i + 2]) for i in (0, 2, 4)]


def code_of(g):
    return "%02d%02d%02d" % tuple(g)


def run_codes(first, last=None):
    """The codes of a run first..last: one two-digit group counts up by one."""
    if last is None:
        return [first]
    a, b = groups(first), groups(last)
    diff = [i for i in range(3) if a[i] != b[i]]
    if len(diff) != 1 or a[diff[0]] > b[diff[0]]:
        raise SystemExit(f"bad run {first}..{last}")
    i = diff[0]
    out = []
    for v in range(a[i], b[i] + 1):
        g = list(a)
        g[i] = v
        out.append(code_of(g))
    return out


def grid_codes(items, subs, details):
    """All item + sub-item + detail combinations, item outermost, detail innermost."""
    return [code_of((i, s, d)) for i in items for s in subs for d in details]


def rng(a, b=None):
    return list(range(a, (a if b is None else b) + 1))


def f3(n):
    if not 0 < n < 1000:
        raise SystemExit(f"field number {n} out of range")
    return "%03d" % n


def add_runs(km, key_prefix, target_prefix, family, runs):
    """runs: (first code, last code or None, first field or full target id)."""
    for first, last, start in runs:
        codes = run_codes(first, last)
        if isinstance(start, str):  # a full id whose last three digits count up
            prefix, n = start[:-3], int(start[-3:])
        else:
            prefix, n = target_prefix, start
        for k, code in enumerate(codes):
            km.add(key_prefix + code, prefix + f3(n + k), family)


# ---------------------------------------------------------------------------
# Power of attorney (A) and the single keys (C, D, PICTURE, Z)

def fill_a(km):
    pre = "A00000000"
    km.add(pre + "0400", "S000004", "A")
    km.add(pre + "0500", "S001013", "A")
    for k, d in enumerate(rng(1, 3)):
        km.add(pre + "08%02d" % d, "S001" + f3(35 + k), "A")
    # Delegating owners 1 to 6: item 09 the address, item 10 the name; each
    # owner k has the five fields 038 + 5(k - 1) to 042 + 5(k - 1).
    for k in rng(1, 6):
        km.add(pre + "09%02d" % (k - 1), "S001" + f3(41 + 5 * (k - 1)), "A")
    for k in rng(1, 6):
        km.add(pre + "10%02d" % (k - 1), "S001" + f3(39 + 5 * (k - 1)), "A")


def fill_c(km):
    km.add("C110000020100", "T002001001", "C")
    km.add("D100000000101", "S010001009", "D")
    km.add("D100000000102", "S010001010", "D")
    km.add("PICTURE1", "S003006001", "PICTURE")
    km.add("PICTURE2", "S003006002", "PICTURE")
    km.add("Z000000000200", "S000002", "Z")
    km.add("Z000000000300", "S000003", "Z")


# ---------------------------------------------------------------------------
# Application, first and second face with the annexes

B11_SUBCODES = ["0100"] + ["02%02d" % s for s in rng(1, 3)] + ["03%02d" % s for s in rng(1, 12)] + ["0400"]

ARCHITECT = ["0101", "0102", "0103", "0200", "0301", "0302", "0303", "0400", "0500", "0600", "0700"]
PERSON = ["0100", "0200", "0300", "0400", "0500"]
CONTRACTOR = ["0100", "0201", "0202", "0203", "0300", "0400", "0500"]

# Second face: item, block, first field, sub-codes shown by root-page fields.
B120_ITEMS = [
    (1, PERSON, 1, {"0200": "S000005"}),
    (2, ARCHITECT, 6, {"0200": "S000006", "0400": "S000007"}),
    (3, ARCHITECT, 17, {"0200": "S000008", "0400": "S000009"}),
    (4, PERSON, 65, {"0100": "S000016", "0200": "S000017"}),
    (5, ARCHITECT, 93, {"0200": "S000024", "0400": "S000025"}),
    (6, CONTRACTOR, 141, {"0100": "S000032", "0203": "S000033"}),
]

# Other-designers annex: the second face's items 03 to 06, first fields less 15.
B123_ITEMS = [(3, ARCHITECT, 2), (4, PERSON, 50), (5, ARCHITECT, 78), (6, CONTRACTOR, 126)]


def fill_b11(km):
    for n, sub in enumerate(B11_SUBCODES, start=1):
        km.add("B11000000" + sub, "S002001" + f3(n), "B11")


def fill_b12(km):
    for item, block, first, roots in B120_ITEMS:
        for off, sub in enumerate(block):
            key = "B120000%02d" % item + sub
            km.add(key, roots.get(sub, "S002002" + f3(first + off)), "B120")
    for owner in rng(1, 5):
        for off, sub in enumerate(PERSON):
            km.add("B121000%02d" % owner + sub, "S002003" + f3(5 * (owner - 1) + 1 + off), "B121")
    for building, sheet in ((2, "001"), (3, "002")):
        family = "B123%d" % building
        for item, block, first in B123_ITEMS:
            for off, sub in enumerate(block):
                km.add("B123%d00%02d" % (building, item) + sub, "S002004" + sheet + f3(first + off), family)


# ---------------------------------------------------------------------------
# Third face

B13_RUNS = [
    ("020000", None, 1),
    ("030100", None, 2),
    ("030201", "030203", 3),
    ("030204", None, 7),
    ("030205", None, 6),
    ("040101", "040103", 8),
    ("050200", None, 11),
    ("050300", None, 11),
    ("050100", None, 12),
    ("060100", "060200", 13),
    ("070101", "070104", 15),
    ("070201", "070204", 19),
    ("070301", "070304", 23),
    ("070401", "070404", 27),
    ("070501", "070504", 31),
    ("070600", "071000", 35),
    ("080101", "080102", 40),
    ("090101", "090107", 42),
    ("100101", "100103", 49),
    ("100200", None, 52),
    ("110100", "111700", 53),
    ("120100", "120200", 70),
    ("130101", "130102", 72),
    ("130103", None, "SO002006003"),
    ("130201", "130202", 74),
    ("130301", "130302", 76),
    ("130401", "130402", 78),
    ("130501", "130505", 80),
    ("140101", "140102", 85),
    ("140201", "140202", "SO002006004"),
    ("150101", "150103", 87),
    ("160101", "160103", 90),
    ("171000", "171003", 93),
    ("171200", None, 97),
    ("172000", "172003", 98),
    ("172200", None, 102),
    ("173000", "173003", 103),
    ("173200", None, 107),
    ("180101", "180102", 108),
    ("190101", "190102", 110),
    ("190201", "190202", "SO002006006"),
]

TEXTS = [
    ("B130000050200", "法第22条区域"),
    ("B130000050300", "法第52条第7項適用区域"),
]


def fill_b13(km):
    add_runs(km, "B130000", "S002006", "B13", B13_RUNS)


# ---------------------------------------------------------------------------
# Fourth face and its annex, buildings 1 to 3

# (items, sub-items, details, Osaka edition, first field)
B14_FACE = [
    (rng(1), rng(1), [0], False, 1),
    (rng(2), rng(1, 5), rng(1, 2), False, 2),
    (rng(3), rng(1), rng(1, 7), False, 12),
    (rng(4), rng(1), rng(1, 2), False, 19),
    (rng(5), rng(1), [0], False, 21),
    (rng(6), rng(1, 4), [0], False, 22),
    (rng(7), rng(1, 2), [0], False, 26),
    (rng(7), [3], [0], True, 6),
    (rng(8), rng(1), [0], False, 28),
    (rng(8), rng(1), rng(1, 2), True, 7),
    (rng(9), rng(1), rng(1, 2), False, 29),
    (rng(9), rng(2, 4), [0], False, 31),
    (rng(10), rng(1, 6), rng(1, 4), False, 34),
    (rng(10), [99], rng(2, 4), False, 58),
    (rng(11, 16), rng(1), [0], False, 61),
    (rng(17), rng(1), rng(1, 2), False, 67),
]
B14_ANNEX = [(rng(10), rng(7, 15), rng(1, 4), False, 1)]


def fill_b14(km):
    for sheet, table, target_sheet in (("0", B14_FACE, "001"), ("4", B14_ANNEX, "002")):
        for b in rng(1, 3):
            family = "B14%s%d" % (sheet, b)
            for items, subs, details, osaka, first in table:
                letters = "SO002" if osaka else "S002"
                for k, code in enumerate(grid_codes(items, subs, details)):
                    km.add("B14%s%d00" % (sheet, b) + code, letters + BUILDING_CODE[b] + target_sheet + f3(first + k),
                           family)


# ---------------------------------------------------------------------------
# Fifth face, buildings 1 to 3, floors 1 to 15 (sheet = floor + 2)

B15_TABLE = [
    (rng(2), rng(1), [0], 2),
    (rng(3), rng(1), rng(1, 2), 3),
    (rng(4, 6), rng(1), [0], 5),
    (rng(7), rng(1, 6), rng(1, 3), 8),
    (rng(8), rng(1), [0], 26),
    (rng(9), rng(1), rng(1, 2), 27),
]


def fill_b15(km):
    for b in rng(1, 3):
        for floor in rng(1, 15):
            family = "B150%d%02d" % (b, floor)
            for items, subs, details, first in B15_TABLE:
                for k, code in enumerate(grid_codes(items, subs, details)):
                    km.add(family + code, "S002" + BUILDING_CODE[b] + f3(floor + 2) + f3(first + k), family)


# ---------------------------------------------------------------------------
# Construction notice, demolition notice and plan change

def use_rows(item, first):
    """The three use categories of a 主要用途 item: check box, use code and name
    (parts 1, 3 and 4 of the detail; part 2 has no box)."""
    rows = []
    for cat in rng(1, 3):
        for k, part in enumerate((1, 3, 4)):
            rows.append(("%02d01%d%d" % (item, cat, part), None, first + 3 * (cat - 1) + k))
    return rows


B31_RUNS = [
    ("010101", "010103", 1),
    ("020100", None, 4),
    ("040100", "040500", 5),
    ("050100", None, 15),
    ("050201", "050203", 16),
    ("050300", None, 19),
    ("060100", "060500", 20),
]

B32_RUNS = [
    ("010101", "010106", 1),
    ("010201", "010213", 7),
    ("010215", None, 21),
    ("010300", None, 22),
    ("020201", "020205", 23),
    ("030101", "030102", 28),
    ("040101", "040104", 30),
] + use_rows(5, 34) + [
    ("064000", None, 100),
]

# Item 06 of the second face: "06" + building + column + detail; per column
# the details and the first field of buildings 1, 2 and 3.
B32_BUILDING_COLUMNS = [
    (0, [0], (43, 44, 45)),
    (1, rng(1, 7), (47, 55, 63)),
    (2, [0], (46, 54, 62)),
    (3, rng(1, 6), (70, 76, 82)),
    (4, [0], (88, 89, 90)),
    (5, [0], (91, 92, 93)),
    (6, [0], (94, 95, 96)),
    (7, [0], (97, 98, 99)),
]

# The two keys of twelve characters, kept as the earlier version wrote them.
B32_SHORT_KEY = ("B32000001024", "S004002020")
B33_SHORT_KEY = ("B33000001610", "S004003001029")

B33_RUNS = [
    ("012101", "012103", 2),
    ("012202", "012203", 5),
    ("013101", "013105", 7),
    ("014101", "014103", 13),
    ("015101", "015104", 16),
    ("015201", "015204", 20),
    ("015301", "015304", 24),
    ("016101", "016104", 28),
    ("017101", "017104", 32),
    ("018101", "018104", 36),
]

B34_RUNS = use_rows(1, 1) + [
    ("020101", "020102", 10),
    ("030101", "030102", 12),
    ("040100", None, 14),
    ("050100", None, 15),
    ("060101", "060103", 16),
    ("070100", None, 19),
    ("080100", None, 20),
]

B41_RUNS = [
    ("010101", "010103", 1),
    ("010200", None, 4),
    ("020100", "020500", 5),
]

B42_RUNS = [("020101", "020103", 2)] + use_rows(3, 5) + [
    ("040101", "040102", 14),
    ("050101", "050102", 16),
    ("060100", None, 18),
    ("070100", None, 19),
    ("080101", "080103", 20),
    ("090100", None, 23),
    ("100100", None, 24),
]

B51_RUNS = [
    ("010100", None, 1),
    ("020101", "020103", 2),
    ("030101", "030102", 5),
    ("040100", None, 7),
    ("050100", None, 8),
    ("050201", "050203", 9),
    ("060100", None, 12),
    ("070101", "070102", 13),
]


def add_sorted(km, key_prefix, target_prefix, family, runs, extra=(), drop=()):
    """Adds the rows of the runs in ascending key order; codes in drop have no
    row, extra rows are added as they are."""
    rows = []
    for first, last, start in runs:
        for k, code in enumerate(run_codes(first, last)):
            if code not in drop:
                rows.append((key_prefix + code, target_prefix + f3(start + k)))
    rows.extend(extra)
    for key, target in sorted(rows):
        km.add(key, target, family)


def fill_construction(km):
    add_sorted(km, "B310000", "S004001", "B31", B31_RUNS)
    matrix = []
    for col, details, firsts in B32_BUILDING_COLUMNS:
        for b, first in zip(rng(1, 3), firsts):
            for k, d in enumerate(details):
                matrix.append(("06%d%d%02d" % (b, col, d), None, first + k))
    add_sorted(km, "B320000", "S004002", "B32", B32_RUNS + matrix, [B32_SHORT_KEY])
    for prefix, sheet, family in (("B330000", "001", "B3300"), ("B335200", "002", "B3352"),
                                  ("B335300", "003", "B3353")):
        if sheet == "001":
            # Building 1 keeps 貸家 of 利用関係 under a short key instead of 016102.
            add_sorted(km, prefix, "S004003" + sheet, family, B33_RUNS, [B33_SHORT_KEY], drop={"016102"})
        else:
            add_sorted(km, prefix, "S004003" + sheet, family, B33_RUNS)
    add_sorted(km, "B340000", "S004006", "B34", B34_RUNS)
    add_sorted(km, "B410000", "S005001", "B41", B41_RUNS)
    add_sorted(km, "B420000", "S005002", "B42", B42_RUNS)
    add_sorted(km, "B510000", "S006001", "B51", B51_RUNS)


# ---------------------------------------------------------------------------
# Interim and completion inspections, completion notice: fields count up from
# 001 in the order the codes are listed.

def inspections(item):
    """Two columns of inspections: sub-item 10 × column + part; parts 0 to 3
    one field each, part 4 the date."""
    runs = []
    for col in (1, 2):
        runs.append(("%02d%02d00" % (item, 10 * col), "%02d%02d00" % (item, 10 * col + 3)))
        runs.append(("%02d%02d01" % (item, 10 * col + 4), "%02d%02d03" % (item, 10 * col + 4)))
    return runs


def later_inspections(item):
    runs = []
    for col in (1, 2):
        runs.append(("%02d%02d00" % (item, 10 * col), "%02d%02d00" % (item, 10 * col + 1)))
        runs.append(("%02d%02d01" % (item, 10 * col + 2), "%02d%02d03" % (item, 10 * col + 2)))
    return runs


FIRST_FACE = [("010100", None), ("020101", "020103")]

MINOR_CHANGES = [("%02d0100" % n, "%02d0200" % n) for n in rng(1, 9)]

# The fourth face lists the old items in the page's order: old item 10 is the
# page's item 6.
CHECK_FACE = [("%02d0100" % i, "%02d0600" % i) for i in (1, 2, 3, 4, 5, 10, 6, 7, 8)] + [("090101", "090102")]

B61_RUNS = FIRST_FACE + [("050101", "050105")]
B630_RUNS = [
    ("020101", None),
    ("020208", None),
    ("020300", None),
    ("030100", None),
    ("040101", "040103"),
    ("050100", None),
    ("060101", "060103"),
    ("070101", "070103"),
    ("080100", None),
    ("080201", "080203"),
    ("080300", None),
] + inspections(9) + later_inspections(10) + [("110100", "110200"), ("120101", "120102")]
B637_RUNS = [("010000", "010100"), ("010201", "010203"), ("020000", "020100"), ("020201", "020203")]

B71_RUNS = FIRST_FACE + [("050101", "050106")]
B730_RUNS = [("020100", None), ("020208", None), ("020300", None)] + inspections(9) + [
    ("100100", "100200"), ("110101", "110102")]

B83_RUNS = [("020100", None), ("090100", "090200"), ("100101", "100102")]

INSPECTION_FAMILIES = [
    ("B610000", "S007001", "B61", B61_RUNS),
    ("B630000", "S007006", "B630", B630_RUNS),
    ("B636000", "S007007", "B636", inspections(1)),
    ("B637000", "S007008", "B637", B637_RUNS),
    ("B638000", "S007009", "B638", MINOR_CHANGES),
    ("B640000", "S007010", "B64", CHECK_FACE),
    ("B710000", "S008001", "B71", B71_RUNS),
    ("B730000", "S008006", "B730", B730_RUNS),
    ("B732000", "S008007", "B732", inspections(1)),
    ("B738000", "S008008", "B738", MINOR_CHANGES),
    ("B740000", "S008009", "B74", CHECK_FACE),
    ("B810000", "S009001", "B81", FIRST_FACE),
    ("B830000", "S009006", "B83", B83_RUNS),
]


def fill_inspections(km):
    for key_prefix, target_prefix, family, runs in INSPECTION_FAMILIES:
        n = 1
        for first, last in runs:
            for code in run_codes(first, last):
                km.add(key_prefix + code, target_prefix + f3(n), family)
                n += 1


def fill_b31(km):
    fill_construction(km)
    fill_inspections(km)


# ---------------------------------------------------------------------------
# Permit application

B91_RUNS = [("010101", "010104", 1), ("020100", None, 5), ("030101", "030103", 6)]
B92_RUNS = [("140101", "140102", 1), ("150101", "150102", 3)]


def b93_rows(b):
    """Third face (sheet 004 + 2b) and its floor-area annex (sheet 005 + 2b):
    floor rows 1 to 5 on the face, 6 to 15 on the annex; labels first."""
    face, annex = "S010" + f3(4 + 2 * b), "S010" + f3(5 + 2 * b)
    rows = [("020100", face + "001")]
    for r in rng(1, 15):
        if r <= 5:
            rows.append(("05%02d10" % r, face + f3(1 + r)))
        else:
            rows.append(("05%02d10" % r, annex + f3(r - 5)))
        for x in rng(1, 4):
            for y in rng(1, 5):
                if r <= 5:
                    field = face + f3(7 + 20 * (r - 1) + 5 * (x - 1) + (y - 1))
                else:
                    field = annex + f3(16 + 20 * (r - 6) + 5 * (x - 1) + (y - 1))
                rows.append(("05%02d%d%d" % (r, x, y), field))
    rows += [("060101", face + "132"), ("060102", face + "133"), ("070101", face + "134"), ("070102", face + "135")]
    for x in rng(1, 5):
        for y in rng(1, 5):
            rows.append(("1501%d%d" % (x, y), face + f3(107 + 5 * (x - 1) + (y - 1))))
    return rows


def fill_b91(km):
    add_runs(km, "B910000", "S010001", "B91", B91_RUNS)
    add_runs(km, "B920000", "S010005", "B92", B92_RUNS)
    for b in rng(1, 3):
        family = "B930%d" % b
        for code, target in b93_rows(b):
            km.add(family + "00" + code, target, family)


# ---------------------------------------------------------------------------
# The tables beside the key table

FIREPROOF_TEXTS = [
    ("耐火建築物", "001"),
    ("準耐火建築物（イ－１）", "002"),
    ("準耐火建築物（イ－２）", "002"),
    ("準耐火建築物（ロ－１）", "003"),
    ("準耐火建築物（ロ－２）", "004"),
    ("その他", "005"),
]


def fireproof_rows():
    rows = []
    for b in rng(1, 3):
        key = "B140%d00050100" % b
        for text, box in FIREPROOF_TEXTS:
            rows.append((key, text, "SO002" + BUILDING_CODE[b] + "001" + box))
    return rows


def copy_rows():
    # The agent block of the second face also fills the agent block of the
    # power of attorney; applicants 2 to 6 of the first face the root page's owners.
    rows = [("B12000002" + sub, "S001" + f3(n)) for n, sub in enumerate(ARCHITECT, start=1)]
    rows += [("B11000000" + "03%02d" % (2 * k), "S000" + f3(32 + k)) for k in rng(2, 6)]
    return rows


FILLERS = [fill_a, fill_b11, fill_b12, fill_b13, fill_b14, fill_b15, fill_b31, fill_b91, fill_c]


def build():
    km = KeyMap()
    for fill in FILLERS:
        fill(km)
    targets = {}
    for key, target, _ in km.rows:
        targets.setdefault(target, []).append(key)
    shared = {t: k for t, k in targets.items() if len(k) > 1}
    text_keys = sorted(k for k, _ in TEXTS)
    if list(shared.values()) != [text_keys]:
        raise SystemExit(f"unexpected shared targets: {shared}")
    for key, second in copy_rows():
        if key not in km.keys or second in targets:
            raise SystemExit(f"bad copy row {key} {second}")
    for key, _, box in fireproof_rows():
        if key not in km.keys or box in targets:
            raise SystemExit(f"bad fire-resistance row {key} {box}")
    return km


def tsv(header, rows):
    lines = ["# " + header, "# Generated by tools/keymap/generate.py; do not edit by hand."]
    lines += ["\t".join(r) for r in rows]
    return "\n".join(lines) + "\n"


def outputs():
    km = build()
    return {
        "keymap.tsv": tsv("old key\tfield id\tfamily", km.rows),
        "texts.tsv": tsv("old key\ttext", TEXTS),
        "copies.tsv": tsv("old key\tsecond field id", copy_rows()),
        "fireproof.tsv": tsv("old key\told text\tcheck box", fireproof_rows()),
    }


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for name, text in outputs().items():
        path = os.path.join(OUT_DIR, name)
        if check:
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        else:
            os.makedirs(OUT_DIR, exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
