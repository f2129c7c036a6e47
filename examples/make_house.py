#!/usr/bin/env python3
"""Writes the example work file house.Q3W beside this script.

    make_house.py Q3PROBE

A two-storey wooden detached house. Every person, firm, address and number in
it is made up. The values are typed into their pages by the program itself
(`q3probe edit`, page by page, each page reading what the pages before it
stored), so the totals and the copies into other documents are the program's
own; the set is then written by the program's writer (`q3probe write`): code
page 932, CRLF, every value quoted.
"""

import os
import subprocess
import sys
import tempfile

OWNER = "見本　太郎"
OWNER_KANA = "ミホン　タロウ"
OWNER_POST = "000-0001"
OWNER_ADDRESS = "見本県見本市さくら町一丁目２番３号"
OWNER_PHONE = "000-0000-0001"

ARCHITECT = "見本　一郎"
ARCHITECT_KANA = "ミホン　イチロウ"
OFFICE = "見本建築設計事務所"
OFFICE_POST = "000-0002"
OFFICE_ADDRESS = "見本県見本市中央二丁目４番５号"
OFFICE_PHONE = "000-0000-0002"

BUILDER = "見本　次郎"
BUILDER_FIRM = "株式会社見本工務店"
BUILDER_POST = "000-0003"
BUILDER_ADDRESS = "見本県見本市みなと町三丁目６番７号"
BUILDER_PHONE = "000-0000-0003"

WORK = "見本邸新築工事"
WORK_KANA = "ミホンテイシンチクコウジ"
SITE = "見本県見本市さくら町一丁目２番３"

# One owner, one building of two floors; no authority's edition.
HEADER = [
    "_DOCUMENT=0", "_FORMAT=0", "_OWNER=1", "_BUILD=1", "_FLOOR1=2",
    "_DECIMAL=#0.00", "_DECIMALAREA=0",
    "_KENSA1=0", "_KENSA1_2=0", "_HENKOU1=0", "_KENSA2=0", "_HENKOU2=0",
    "_OP_FORMAT=1", "_OP_SUMMARY=0",
]


def typed(*pairs):
    return [f"type:{field}={text}" for field, text in pairs]


def clicked(*fields):
    return [f"click:{field}" for field in fields]


def architect(first, registration, name, firm, number, post, address, phone):
    """A 二級建築士's block from its first field: registration, name, office and its address."""
    n = int(first)

    def at(k):
        return f"S002002{n + k:03d}"

    return typed((at(0), "二級"), (at(1), "見本県知事"), (at(2), registration), (name, ARCHITECT),
                 (at(4), "二級"), (at(5), "見本県"), (at(6), number), (firm, OFFICE),
                 (at(8), post), (at(9), address), (at(10), phone))


PAGES = [
    # The root page: the work and its site.
    ("Sub000", typed(("S000002", WORK_KANA), ("S000003", WORK), ("S000004", SITE))),
    # 委任状: the owner gives the architect the application and the inspections.
    ("Sub001_1",
     typed(("S001001", "二級"), ("S001002", "見本県知事"), ("S001003", "12345"), ("S001004", ARCHITECT),
           ("S001005", "二級"), ("S001006", "見本県"), ("S001007", "678"), ("S001008", OFFICE),
           ("S001009", OFFICE_POST), ("S001010", OFFICE_ADDRESS), ("S001011", OFFICE_PHONE),
           ("S001013", "一戸建ての住宅"))
     + clicked("S001014", "S001021", "S001022", "S001026", "S001027")
     + typed(("S001035", "8"), ("S001036", "2"), ("S001037", "9"),
             ("S001038", OWNER_KANA), ("S001039", OWNER), ("S001040", OWNER_POST), ("S001041", OWNER_ADDRESS),
             ("S001042", OWNER_PHONE))),
    # 確認申請書 第一面.
    ("Sub002001_1",
     typed(("S002001001", "見本市建築主事"), ("S002001002", "8"), ("S002001003", "2"), ("S002001004", "16"),
           ("S002001005", OWNER_KANA), ("S002001006", OWNER), ("S002001017", ARCHITECT))),
    # 第二面: owner, agent and designer.
    ("Sub002002",
     typed(("S002002001", OWNER_KANA), ("S000005", OWNER), ("S002002003", OWNER_POST),
           ("S002002004", OWNER_ADDRESS), ("S002002005", OWNER_PHONE))
     + architect("006", "12345", "S000006", "S000007", "678", OFFICE_POST, OFFICE_ADDRESS, OFFICE_PHONE)
     + architect("017", "12345", "S000008", "S000009", "678", OFFICE_POST, OFFICE_ADDRESS, OFFICE_PHONE)
     + typed(("S002002028", "意匠図、構造図、設備図一式"))),
    # 第二面 続き: the supervisor and the builder.
    ("Sub002002_2",
     architect("093", "12345", "S000024", "S000025", "678", OFFICE_POST, OFFICE_ADDRESS, OFFICE_PHONE)
     + typed(("S002002104", "意匠図、構造図、設備図一式"),
             ("S000032", BUILDER), ("S002002142", "見本県知事"), ("S002002143", "4321"), ("S000033", BUILDER_FIRM),
             ("S002002145", BUILDER_POST), ("S002002146", BUILDER_ADDRESS), ("S002002147", BUILDER_PHONE))),
    # 第三面: the site, its zoning and the areas.
    ("Sub002006",
     typed(("S002006001", OWNER_ADDRESS))
     + clicked("S002006002", "S002006003", "S002006010")
     + typed(("S002006011", "建築基準法第22条区域"),
             ("S002006013", "6.00"), ("S002006014", "12.50"), ("S002006015", "165.28"),
             ("S002006023", "第一種低層"), ("S002006027", "100"), ("S002006031", "50"),
             ("S002006037", "100"), ("S002006038", "50"),
             ("S002006040", "08010"), ("S002006041", "一戸建ての住宅"))
     + clicked("S002006042")
     + typed(("S002006049", "62.93"), ("S002006053", "115.92"), ("S002006065", "115.92"),
             ("S002006070", "1"), ("S002006071", "0"), ("S002006072", "8.95"), ("S002006074", "2"),
             ("S002006076", "0"), ("S002006078", "木造"))
     + clicked("S002006081")
     + typed(("S002006087", "8"), ("S002006088", "4"), ("S002006089", "1"),
             ("S002006090", "8"), ("S002006091", "9"), ("S002006092", "30"))),
    # 第四面 of the one building: its two floors from the top down.
    ("Sub002007001",
     typed(("S002007001001", "1"), ("S002007001002", "08010"), ("S002007001003", "一戸建ての住宅"))
     + clicked("S002007001030", "S002007001012")
     + typed(("S002007001019", "木造"), ("S002007001021", "その他"),
             ("S002007001022", "2"), ("S002007001023", "0"), ("S002007001024", "0"), ("S002007001025", "0"),
             ("S002007001026", "8.95"), ("S002007001027", "6.20"),
             ("S002007001028", "給排水衛生設備、電気設備、換気設備"),
             ("S002007001034", "2"), ("S002007001035", "52.99"),
             ("S002007001038", "1"), ("S002007001039", "62.93"),
             ("S002007001061", "化粧スレート葺き"), ("S002007001062", "窯業系サイディング張り"),
             ("S002007001063", "ケイ酸カルシウム板張り"), ("S002007001064", "450"),
             ("S002007001065", "水洗"))),
]


def probe(q3probe, *args):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([q3probe, *args], capture_output=True, env=env)
    if out.returncode != 0:
        sys.exit(f"q3probe {args[0]}: {out.stderr.decode('utf-8')}{out.stdout.decode('utf-8')}")
    return out.stdout.decode("utf-8")


def unescape(text):
    return text.replace("\\t", "\t").replace("\\r", "\r").replace("\\n", "\n").replace("\\\\", "\\")


def write_raw(path, values):
    lines = HEADER + [f'{k}="{v.replace(chr(34), chr(34) * 2)}"' for k, v in values.items()]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    q3probe = sys.argv[1]
    values = {}
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "house.q3w")
        for page, actions in PAGES:
            write_raw(raw, values)
            for line in probe(q3probe, "edit", page, "--file", raw, *actions).splitlines():
                f = line.split("\t")
                if f[0] == "message":
                    sys.exit(f"{page}: {unescape(f[1])}")
                if f[0] == "field" and len(f) == 3:
                    values[f[1]] = unescape(f[2])
        write_raw(raw, values)
        target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "house.Q3W")
        probe(q3probe, "write", raw, target)
    print(f"house.Q3W: {len(values)} fields")


if __name__ == "__main__":
    main()
