#!/usr/bin/env python3
"""Writes the sample work files of the print checks.

    make_samples.py Q3PROBE [OUTDIR]

Each sample is a set of document options and a few facts about the work (the
owners, the offices, the buildings and their floors). Every field of every page
of the sample's document tree is filled from those facts by what the field
asks for (its help line, the labels before it, its number format and length);
the repeating party blocks are filled in part, as a real application fills them.
The file is then read and written again by the program's own writer
(`q3probe write`), so the samples are work files as the program writes them:
code page 932, CRLF, every value quoted.
"""

import os
import random
import re
import subprocess
import sys
import tempfile

SAMPLES = {
    # Tokyo edition: three buildings of 5, 8 and 12 floors, two owners.
    "estate": {
        "options": {"PaperStyle": 1, "ConfirmLimit": True, "ConfirmPref": 1, "OwnerCount": 2,
                    "BuildCount": 3, "floors": [5, 8, 12]},
        "work": "グリーンヒルズ桜丘新築工事",
        "kana": "グリーンヒルズサクラガオカシンチクコウジ",
        "site": "東京都世田谷区桜丘三丁目１２番４",
        "address": "東京都世田谷区桜丘三丁目１２番４号",
        "owners": [("株式会社桜丘不動産　代表取締役　山田太郎", "ｶﾌﾞｼｷｶﾞｲｼｬｻｸﾗｶﾞｵｶﾌﾄﾞｳｻﾝ"),
                   ("桜丘開発合同会社　代表社員　佐藤花子", "ｻｸﾗｶﾞｵｶｶｲﾊﾂｺﾞｳﾄﾞｳｶﾞｲｼｬ")],
        "others": 2, "area": 4862.17, "use": ("08030", "共同住宅"),
        "structure": "鉄筋コンクリート造",
        "site_area": 3210.55, "building_area": 1655.20, "floor_area": 9876.43, "height": 38.45, "stories": 12,
    },
    # The 計画通知 style: a public building of the prefecture.
    "plannotice": {
        "options": {"PaperStyle": 2, "OwnerCount": 1, "BuildCount": 1, "floors": [4],
                    "ConfirmFirst": True},
        "work": "県立北高等学校体育館改築工事",
        "kana": "ケンリツキタコウトウガッコウタイイクカンカイチクコウジ",
        "site": "埼玉県さいたま市浦和区高砂三丁目１５番１",
        "address": "埼玉県さいたま市浦和区高砂三丁目１５番１号",
        "owners": [("埼玉県知事　大野元裕", "ｻｲﾀﾏｹﾝﾁｼﾞ")],
        "others": 1, "area": 3120.55, "use": ("08210", "高等学校"),
        "structure": "鉄骨造",
        "site_area": 25400.00, "building_area": 2310.40, "floor_area": 3120.55, "height": 14.20, "stories": 4,
    },
    # Osaka edition: one building of eight floors, with the fourth face's
    # attachment and its reverse, the ventilation sheet.
    "osaka": {
        "options": {"PaperStyle": 1, "ConfirmLimit": True, "ConfirmPref": 2, "OwnerCount": 1,
                    "BuildCount": 1, "floors": [8], "ConfirmFirst": True},
        "work": "天満橋二丁目共同住宅新築工事",
        "kana": "テンマバシニチョウメキョウドウジュウタクシンチクコウジ",
        "site": "大阪府大阪市北区天満橋二丁目３番５",
        "address": "大阪府大阪市北区天満橋二丁目３番５号",
        "owners": [("天満橋住宅株式会社　代表取締役　中村一郎", "ﾃﾝﾏﾊﾞｼｼﾞｭｳﾀｸｶﾌﾞｼｷｶﾞｲｼｬ")],
        "others": 1, "area": 1288.40, "use": ("08030", "共同住宅"),
        "structure": "鉄筋コンクリート造",
        "site_area": 540.12, "building_area": 322.08, "floor_area": 2288.40, "height": 25.95, "stories": 8,
    },
    # No authority edition, the 建築物概要 on the 第一面: long names, large areas.
    "common": {
        "options": {"PaperStyle": 1, "ConfirmLimit": False, "ConfirmFirst": True, "OwnerCount": 3,
                    "BuildCount": 2, "floors": [9, 6]},
        "work": "独立行政法人都市再生機構みなとみらい二十一中央地区第三街区複合商業施設及び共同住宅新築工事",
        "kana": "ミナトミライニジュウイチチュウオウチクダイサンガイクフクゴウショウギョウシセツシンチクコウジ",
        "site": "神奈川県横浜市西区みなとみらい四丁目１０番２、１０番３及び１０番５",
        "address": "神奈川県横浜市西区みなとみらい四丁目１０番２号",
        "owners": [("独立行政法人都市再生機構　東日本都市再生本部　本部長　鈴木一郎太郎兵衛", "ﾄﾞｸﾘﾂｷﾞｮｳｾｲﾎｳｼﾞﾝﾄｼｻｲｾｲｷｺｳ"),
                   ("みなとみらい二十一中央地区開発特定目的会社　取締役　高橋次郎", "ﾐﾅﾄﾐﾗｲﾆｼﾞｭｳｲﾁﾁｭｳｵｳﾁｸｶｲﾊﾂ"),
                   ("株式会社横浜臨海都市開発コーポレーション　代表取締役社長　渡辺三郎", "ﾖｺﾊﾏﾘﾝｶｲﾄｼｶｲﾊﾂ")],
        "others": 3, "area": 14192.91, "use": ("08438", "物品販売業を営む店舗"),
        "structure": "鉄骨鉄筋コンクリート造",
        "site_area": 18844.26, "building_area": 11306.55, "floor_area": 114192.91, "height": 44.85, "stories": 9,
    },
    # Kobe edition: three buildings, the first two printed as a pair; long
    # names that wrap, two places of decimals.
    "kobe": {
        "options": {"PaperStyle": 1, "ConfirmLimit": True, "ConfirmPref": 4, "OwnerCount": 2,
                    "BuildCount": 3, "floors": [3, 2, 1], "ConfirmFirst": True},
        "work": "神戸市中央区港島中町七丁目医療産業都市研究開発拠点第二期研究棟及び附属駐車場棟新築工事",
        "kana": "コウベシチュウオウクミナトジマナカマチナナチョウメケンキュウトウシンチクコウジ",
        "site": "兵庫県神戸市中央区港島中町七丁目３番地の１、３番地の２及び３番地の５",
        "address": "兵庫県神戸市中央区港島中町七丁目３番１号",
        "owners": [("公益財団法人神戸医療産業都市推進機構　理事長　松本二郎", "ｺｳｴｷｻﾞｲﾀﾞﾝﾎｳｼﾞﾝｺｳﾍﾞｲﾘｮｳｻﾝｷﾞｮｳﾄｼ"),
                   ("ポートアイランド研究施設管理株式会社　代表取締役　井上三枝子", "ﾎﾟｰﾄｱｲﾗﾝﾄﾞｹﾝｷｭｳｼｾﾂｶﾝﾘ")],
        "others": 2, "area": 1322.25, "use": ("08110", "大学又は高等専門学校"),
        "structure": "鉄骨造",
        "site_area": 4132.25, "building_area": 1132.25, "floor_area": 3968.75, "height": 13.25, "stories": 3,
    },
    # Nagoya edition: two buildings, one owner, the 建築物概要 on the 第一面.
    "nagoya": {
        "options": {"PaperStyle": 1, "ConfirmLimit": True, "ConfirmPref": 3, "OwnerCount": 1,
                    "BuildCount": 2, "floors": [4, 7], "ConfirmFirst": True},
        "work": "名古屋市中区栄四丁目事務所ビル及び店舗併用共同住宅新築工事",
        "kana": "ナゴヤシナカクサカエヨンチョウメジムショビルシンチクコウジ",
        "site": "愛知県名古屋市中区栄四丁目１６番２及び１６番３",
        "address": "愛知県名古屋市中区栄四丁目１６番２号",
        "owners": [("栄四丁目開発株式会社　代表取締役社長　長谷川宗一郎", "ｻｶｴﾖﾝﾁｮｳﾒｶｲﾊﾂ")],
        "others": 1, "area": 2740.15, "use": ("08060", "住宅で事務所、店舗その他これらに類する用途を兼ねるもの"),
        "structure": "鉄骨鉄筋コンクリート造",
        "site_area": 1250.45, "building_area": 810.35, "floor_area": 5480.25, "height": 24.65, "stories": 7,
    },
}

DESIGNERS = [
    ("一級", "国土交通大臣", "123456", "田中設計一郎", "株式会社田中建築設計事務所", "東京都知事", "12345",
     "160-0023", "東京都新宿区西新宿二丁目８番１号", "03-5321-1111"),
    ("一級", "国土交通大臣", "234567", "伊藤構造二郎", "伊藤構造計画株式会社", "東京都知事", "23456",
     "101-0021", "東京都千代田区外神田一丁目１番８号", "03-3251-2222"),
    ("一級", "国土交通大臣", "345678", "小林設備三郎", "小林設備設計事務所", "神奈川県知事", "34567",
     "231-0023", "神奈川県横浜市中区山下町２番地", "045-201-3333"),
    ("二級", "東京都知事", "45678", "加藤意匠四郎", "加藤アトリエ一級建築士事務所", "東京都知事", "45678",
     "150-0002", "東京都渋谷区渋谷二丁目２１番１号", "03-6418-4444"),
]
BUILDER = ("未定", "", "", "", "", "")

# Help lines and labels that say what a text field holds, first match wins.
# Each rule gives a function of the context (see fill()).


def digits(n, width):
    return str(n).rjust(width, "0")


class Filler:
    def __init__(self, name, sample, rng):
        self.name = name
        self.s = sample
        self.rng = rng
        self.values = {}

    def number(self, fmt, low, high):
        x = self.rng.uniform(low, high)
        if fmt in ("0", ""):
            return str(int(x))
        places = len(fmt.split(".")[1]) if "." in fmt else 0
        return f"{x:.{places}f}"

    def text(self, c, labels):
        tip = c["tip"]
        fmt = c["fmtText"]
        length = c["len"]
        label = labels[-1] if labels else ""
        context = " ".join(labels[-3:])
        s = self.s
        owner = s["owners"][0]
        if "ﾌﾘｶﾞﾅ" in label or "カタカナ" in tip or "フリガナ" in label:
            return owner[1] if "建築主" in context or "氏名" in label else s["kana"]
        if "郵便番号" in label or "123-4567" in tip:
            return "154-0015" if self.name == "estate" else "330-0063" if self.name == "plannotice" else \
                "530-0043" if self.name == "osaka" else "220-0012"
        if "電話" in label or "03-1234" in tip:
            return "03-3425-" + digits(self.rng.randint(1000, 9999), 4)
        if "地名地番" in label or "地名地番" in tip:
            return s["site"]
        if "住居表示" in label or "住居表示" in tip:
            return s["address"]
        if "住所" in label or "所在地" in label or "番地" in tip:
            return s["address"]
        if "年月日" in tip or "日を算用数字" in tip or "提出" in tip:
            return None  # dates come as their three parts below
        if fmt == "0" and ("年" in context[-3:] or label in ("令和",)):
            return "6"
        if fmt == "0" and label == "年":
            return str(self.rng.randint(1, 12))
        if fmt == "0" and label == "月":
            return str(self.rng.randint(1, 28))
        if "号数" in tip:
            return "3"
        if "通し番号" in tip or "同じ番号" in tip:
            return None
        if "階の名称" in tip or "F1、P1" in tip:
            return None
        if "指定番号" in tip or "認定番号" in tip or "号数" in tip:
            return str(self.rng.randint(1, 4)) if "号数" in tip else digits(self.rng.randint(100, 9999), 4)
        if "給排水" in tip:
            return "給排水・衛生設備、電気設備、換気設備"
        if "屋根の仕上げ" in tip:
            return "化粧スレート葺き"
        if "外壁の仕上げ" in tip:
            return "窯業系サイディング張り"
        if "軒裏の仕上げ" in tip:
            return "ケイ酸カルシウム板張り"
        if "水洗" in tip:
            return "水洗"
        if "区分コード" in tip:
            return s["use"][0]
        if "具体的な用途" in tip or "用途の名称" in tip or "用途名" in tip:
            return s["use"][1]
        if "主要用途" in label:
            return s["use"][1]
        if "構造" in label and "一部" not in label or "鉄骨、鉄筋" in tip:
            return s["structure"]
        if "混構造" in tip:
            return ""
        if "耐火性能" in tip:
            return "耐火建築物"
        if "建築士事務所名" in context or "会社名" in tip:
            return DESIGNERS[0][4]
        if "資格" in label or "1級、2級" in tip:
            return "一級"
        if "知事" in tip or "大臣" in tip:
            return "国土交通大臣"
        if "登録番号" in tip or "許可番号" in tip:
            return digits(self.rng.randint(1000, 999999), 6)[: max(length, 6)]
        if "氏名" in label or "氏名" in tip or "名前" in tip:
            return owner[0] if "建築主" in context else DESIGNERS[0][3]
        if "設計図書" in label or "図書" in tip:
            return "意匠図、構造図、設備図一式"
        if "高さ" in label or "高さ" in tip or "軒高" in tip:
            return self.number(fmt or "0.00", 8, 45)
        if "面積" in label or "面積" in tip or "床面積" in context or "部分" in tip or "合計" in tip:
            if fmt:
                return self.number(fmt, s["area"] * 0.05, s["area"] * 0.3)
            return None
        if "率" in label or "率" in tip or "（％）" in label:
            return self.number(fmt or "0.0", 40, 300)
        if "幅員" in label or "幅員" in tip:
            return self.number(fmt or "0.00", 6, 22)
        if "長さ" in label or "接道" in tip:
            return self.number(fmt or "0.00", 15, 80)
        if "（㎜）" in label or "㎜" in context:
            return self.number("0", 2800, 3600) if "高さ" in context else self.number("0", 120, 400)
        if "階数" in label or "階数" in tip or "階の数" in tip:
            return None
        if "戸数" in label or "戸" in label:
            return str(self.rng.randint(20, 120))
        if "万円" in context or "千円" in context or "評価額" in tip:
            return str(self.rng.randint(50000, 900000))
        if "備考" in label or "その他必要な事項" in label or "未記入" in tip:
            return "特になし" if self.rng.random() < 0.5 else ""
        if "計画の変更" in tip or "変更" in tip:
            return ""
        if fmt:
            return self.number(fmt, 1, 99)
        if length and length <= 4:
            return str(self.rng.randint(1, 9))
        return "記載のとおり"


def probe(q3probe, *args):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([q3probe, *args], capture_output=True, env=env, check=True)
    return out.stdout.decode("utf-8")


def read_layouts(q3probe):
    pages = {}
    for line in probe(q3probe, "layouts").splitlines():
        f = line.split("\t")
        if f[0] == "page":
            pages[f[1]] = []
        elif f[0] == "control":
            pages[f[1]].append({
                "kind": f[2], "name": f[3], "caption": f[5], "tag": f[6], "member": f[7],
                "fmtText": f[9], "len": int(f[10] or 0), "enabled": f[12] == "1",
                "visible": f[13] == "1", "readonly": f[14] == "1", "tip": f[15],
            })
    return pages


def option_args(options):
    args = []
    for k, v in options.items():
        if k == "floors":
            for i, n in enumerate(v):
                args.append(f"BuildFloor{i + 1}={n}")
        else:
            args.append(f"{k}={'True' if v is True else 'False' if v is False else v}")
    return args


def page_name(key):
    if key in ("T002001", "T006001"):
        return "Pln" + key[1:]
    return "Sub" + key[1:]


# Repeating party blocks: the block's first field and the count to fill. A
# block of "others" other owners, designers and supervisors is filled; the rest
# stays empty, as an application with fewer parties leaves them.
def block_of(name):
    """(family, index) of a field in a repeating block, or None."""
    m = re.fullmatch(r"S002003(\d{3})", name)  # 他の建築主: five fields a block
    if m:
        return ("owners", (int(m.group(1)) - 1) // 5)
    m = re.fullmatch(r"S001(\d{3})", name)  # 委任状 owners, from 038, five a block
    if m and int(m.group(1)) >= 38:
        return ("attorney", (int(m.group(1)) - 38) // 5)
    return None


def first_face_pair(name):
    pairs = ["S002001005", "S002001007", "S002001009", "S002001011", "S002001013", "S002001015",
             "S002001019", "S002001021"]
    for i, first in enumerate(pairs):
        if name in (first, first[:-3] + digits(int(first[-3:]) + 1, 3)):
            return i
    return None


def third_face(sample):
    """The site and building figures of the third face, their totals as the program computes them."""
    site, built, floor = sample["site_area"], sample["building_area"], sample["floor_area"]
    return {
        "S002006015": f"{site:.3f}", "S002006035": f"{site:.3f}",
        "S002006049": f"{built:.3f}", "S002006050": "0.000", "S002006051": f"{built:.3f}",
        "S002006052": f"{built / site * 100:.1f}",
        "S002006053": f"{floor:.3f}", "S002006054": "0.000", "S002006055": f"{floor:.3f}",
        "S002006062": f"{floor * 0.08:.3f}", "S002006063": "0.000", "S002006064": f"{floor * 0.08:.3f}",
        "S002006068": f"{floor * 0.92:.3f}", "S002006069": f"{floor * 0.92 / site * 100:.1f}",
        "S002006070": "1", "S002006071": "0",
        "S002006072": f"{sample['height']:.2f}", "S002006074": str(sample["stories"]), "S002006076": "0",
        "S002006078": sample["structure"], "S002006040": sample["use"][0], "S002006041": sample["use"][1],
    }


ROOMS = ["居間・食事室", "洋室１", "洋室２", "和室", "寝室", "子供室", "書斎", "納戸"]
SPACES = ["天井裏", "小屋裏", "床下", "収納"]


def ventilation(code, floors):
    """The ventilation sheet of a building (its rooms and their air, the measures above the ceilings)."""
    if floors < 7:
        return {}
    out = {}
    base = f"SO002{code}002002"
    for r, room in enumerate(ROOMS):
        area = 8.5 + 3.25 * r
        height = 2.40 + 0.05 * (r % 3)
        first = 1 + 9 * r
        cells = [room, f"{area:.3f}", f"{height:.2f}", f"{area * height:.3f}", "第三種機械換気",
                 str(int(area * height * 0.5) + 1), str(int(area * height * 0.5) + 2), "0", ""]
        for k, v in enumerate(cells):
            if v:
                out[base + digits(first + k, 3)] = v
    for k, room in enumerate(ROOMS):
        out[base + digits(109 + k, 3)] = room
    for s_, space in enumerate(SPACES):
        out[base + digits(118 + s_, 3)] = space
        for k in range(len(ROOMS)):
            out[base + digits(126 + k * 8 + s_, 3)] = "気密層で区画" if s_ % 2 == 0 else "通気止め"
    return out


def fill_sample(name, sample, layouts, q3probe):
    rng = random.Random(name)
    filler = Filler(name, sample, rng)
    values = dict(third_face(sample))
    opts = sample["options"]
    if opts.get("ConfirmLimit") and opts.get("ConfirmPref") == 2:
        for i, code in enumerate(["007", "008", "009", "015", "016", "017", "018", "019"][: opts["BuildCount"]]):
            values.update(ventilation(code, opts["floors"][i]))
    tree = probe(q3probe, "tree", *option_args(opts))
    owners = sample["owners"]
    building = 0
    next_floor = [0]
    skip_row = [False]
    for line in tree.splitlines():
        f = line.split("\t")
        key = f[2]
        if key.startswith("K002") and len(key) == 7:
            building += 1
            # The floor table lists the building's floors from the top down.
            next_floor[0] = opts["floors"][building - 1] if building - 1 < len(opts["floors"]) else 1
        page = layouts.get(page_name(key))
        if page is None or re.fullmatch(r"SubO002\d{3}002002", page_name(key)):
            continue  # no page, or the ventilation sheet, filled from the building's rooms
        labels = []
        floor = None

        m = re.search(r"第五面\((\d+)\)", f[3])
        if m:
            floor = int(m.group(1))
        # Designer and supervisor blocks on a page: count the headings met.
        block = -1
        for c in page:
            kind = c["kind"]
            if kind == "label":
                labels.append(c["caption"])
                if c["caption"].startswith("（その他の") or c["caption"].startswith("（代表となる"):
                    block = block + 1 if c["caption"].startswith("（その他の") else 0
                continue
            if kind not in ("text", "combo", "check") or not c["visible"] or c["readonly"]:
                continue
            if c["tag"] == "PICTURE":
                continue  # a picture's file: the samples carry no pictures
            n = c["name"]
            if n in values:
                continue
            pair = first_face_pair(n)
            if pair is not None:
                if pair < len(owners):
                    values[n] = owners[pair][1] if n == page_pair_first(n) else owners[pair][0]
                continue
            b = block_of(n)
            if b is not None:
                fam, i = b
                limit = len(owners) if fam == "attorney" else sample["others"]
                if fam == "owners":
                    # the first owner is on the 第二面; the others follow
                    limit = max(0, len(owners) - 1)
                if i >= limit:
                    continue
                person = owners[(i + 1) % len(owners)] if fam == "owners" else owners[i % len(owners)]
                field = (int(n[-3:]) - (1 if fam == "owners" else 38)) % 5
                values[n] = [person[1], person[0], "154-0015", sample["address"], "03-3425-1200"][field]
                continue
            if block > sample["others"]:
                continue
            if kind == "check":
                values[n] = "1" if check_on(c, rng) else "0"
                continue
            tip = c["tip"]
            if "最上階から下の階へ順に" in tip and building > 0 and "次の" not in tip:
                skip_row[0] = next_floor[0] < 1
                if not skip_row[0]:
                    values[n] = str(next_floor[0])
                    next_floor[0] -= 1
                continue
            if building > 0 and page_name(key).endswith(("001", "002")) and page_name(key)[3:6] == "002" \
                    and tip in ("申請をしようとする部分", "既存部分", ""):
                if skip_row[0]:
                    continue
                if tip == "申請をしようとする部分":
                    row_area = sample["floor_area"] / max(1, opts["floors"][building - 1])
                    values[n] = f"{row_area:.3f}"
                    continue
                if tip == "既存部分":
                    values[n] = "0.000"
                    continue
            if labels and c["fmtText"] == "0" and c["len"] and c["len"] <= 2 and labels[-1] in ("令和", "年", "月"):
                values[n] = {"令和": "6", "年": str(rng.randint(4, 9)), "月": str(rng.randint(1, 28))}[labels[-1]]
                continue
            d = DESIGNERS[max(block, 0) % len(DESIGNERS)] if block >= 0 else DESIGNERS[0]
            v = designer_value(c, labels, d)
            if v is None:
                v = special(c, labels, sample, building, floor, rng)
            if v is None:
                v = filler.text(c, labels)
            if v is None:
                continue
            values[n] = clip(v, c)
    if opts["PaperStyle"] == 2:
        values["T002001001"] = "Ｒ０６－建－００１２３"
    values["S000002"] = sample["kana"]
    values["S000003"] = sample["work"]
    values["S000004"] = sample["site"]
    values["S000005"] = owners[0][0]
    return values


def page_pair_first(n):
    return n if int(n[-3:]) % 2 == 1 else None


CHECK_ON = ("新築", "都市計画区域内", "市街化区域", "準防火地域", "無", "確認（許可）申請手続",
            "確認済（許可）証受取", "建築工事届提出", "中間検査申請手続", "完了検査申請手続", "検査済証受取",
            "建築物", "水洗", "耐火建築物")


def check_on(c, rng):
    cap = c["caption"]
    if cap in CHECK_ON:
        return True
    if cap and cap[0] in "①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮":
        return rng.random() < 0.3
    return False


def designer_value(c, labels, d):
    if not labels:
        return None
    context = " ".join(labels[-4:])
    if not ("設計者" in context or "工事監理者" in context or "代理者" in context or "資格" in context
            or "建築士" in context):
        return None
    label = labels[-1]
    if label == "【ｲ.資格】" or label == "【資格】":
        return d[0]
    if label == "建築士":
        return d[1]
    if label == "第" and labels[-2] == "登録":
        return d[2]
    if label == "号" and len(labels) >= 3 and labels[-3] == "登録":
        return d[3]
    if label in ("【ﾛ.氏名】", "【氏名】", "【ｲ.氏名】"):
        return d[3]
    if "建築士事務所名" in label:
        return "一級"
    if label == "建築士事務所":
        return d[5]
    if label == "第" and labels[-2] == "知事登録":
        return d[6]
    if label == "号" and len(labels) >= 3 and labels[-3] == "知事登録":
        return d[4]
    if "郵便番号" in label:
        return d[7]
    if "所在地" in label:
        return d[8]
    if "電話番号" in label:
        return d[9]
    return None


def special(c, labels, sample, building, floor, rng):
    tip = c["tip"]
    floors = sample["options"]["floors"]
    stories = floors[building - 1] if 0 < building <= len(floors) else floors[0]
    if "通し番号" in tip or "同じ番号" in tip:
        return str(max(building, 1))
    if "F1、P1" in tip:
        return str(floor or 1)
    if "階の名称" in tip:
        return None
    if "地上階数" in tip or "地上の階数" in tip:
        return str(stories)
    if "地階" in tip or "地階の階の数" in tip or "階数に算入しない" in tip:
        return "0"
    if "年月日" in tip or "提出" in tip or "交付日" in tip:
        return None
    return None


def clip(v, c):
    if c["len"] and len(v) > c["len"] and not c["fmtText"]:
        return v[: c["len"]]
    return v


def header(options):
    limit = options.get("ConfirmLimit", False)
    pref = options.get("ConfirmPref", 1)
    first = options.get("ConfirmFirst", False)
    floors = options["floors"]
    lines = [
        f"_DOCUMENT={options['PaperStyle'] - 1}",
        f"_FORMAT={pref if limit else 5 if first else 0}",
        f"_OWNER={options['OwnerCount']}",
        f"_BUILD={options['BuildCount']}",
    ]
    lines += [f"_FLOOR{i + 1}={n}" for i, n in enumerate(floors)]
    lines += ["_DECIMAL=#0.00", "_DECIMALAREA=0"]
    lines += [f"_MEMBER{i + 1}=0" for i in range(1, len(floors))]
    lines += ["_KENSA1=0", "_KENSA1_2=0", "_HENKOU1=0", "_KENSA2=0", "_HENKOU2=0",
              f"_OP_FORMAT={pref}", f"_OP_SUMMARY={1 if first else 0}"]
    return lines


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    q3probe = sys.argv[1]
    outdir = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.abspath(__file__))
    layouts = read_layouts(q3probe)
    for name, sample in SAMPLES.items():
        values = fill_sample(name, sample, layouts, q3probe)
        lines = header(sample["options"])
        lines += [f'{k}="{v.replace(chr(34), chr(34) * 2)}"' for k, v in values.items()]
        with tempfile.TemporaryDirectory() as tmp:
            raw = os.path.join(tmp, "raw.q3w")
            with open(raw, "wb") as f:
                f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))
            target = os.path.join(outdir, name + ".q3w")
            probe(q3probe, "write", raw, target)
        print(f"{name}.q3w: {len(values)} fields")


if __name__ == "__main__":
    main()
