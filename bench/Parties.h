#pragma once

// The master table of a user folder as users have it: parties of varied
// names, offices, addresses and registration numbers, written by the
// program's own writer.

#include "masters/MasterTable.h"

#include <QString>

#include <array>

namespace q3bench {

// A party as users keep them: names, offices and addresses of varied lengths,
// registration numbers, and the lists it shows in.
inline q3::MasterRecord party(int i)
{
    struct Name {
        const char16_t* kanji;
        const char16_t* kana;
    };
    static constexpr std::array<Name, 12> family{
        {{u"佐藤", u"サトウ"}, {u"鈴木", u"スズキ"}, {u"高橋", u"タカハシ"}, {u"田中", u"タナカ"},
            {u"渡辺", u"ワタナベ"}, {u"伊藤", u"イトウ"}, {u"山本", u"ヤマモト"}, {u"中村", u"ナカムラ"},
            {u"小林", u"コバヤシ"}, {u"長谷川", u"ハセガワ"}, {u"佐々木", u"ササキ"}, {u"五十嵐", u"イガラシ"}}};
    static constexpr std::array<Name, 10> given{{{u"太郎", u"タロウ"}, {u"健一", u"ケンイチ"}, {u"美咲", u"ミサキ"},
        {u"翔太", u"ショウタ"}, {u"由美子", u"ユミコ"}, {u"誠", u"マコト"}, {u"大輔", u"ダイスケ"},
        {u"陽子", u"ヨウコ"}, {u"浩二", u"コウジ"}, {u"真理", u"マリ"}}};
    static constexpr std::array<const char16_t*, 8> places{u"東京都千代田区丸の内", u"大阪府大阪市北区梅田",
        u"愛知県名古屋市中区栄", u"兵庫県神戸市中央区三宮町", u"神奈川県横浜市西区みなとみらい",
        u"埼玉県さいたま市浦和区高砂", u"福岡県福岡市博多区博多駅前", u"北海道札幌市中央区北一条西"};
    static constexpr std::array<const char16_t*, 8> authorities{u"東京都知事", u"大阪府知事", u"愛知県知事",
        u"兵庫県知事", u"神奈川県知事", u"埼玉県知事", u"福岡県知事", u"北海道知事"};
    static constexpr std::array<const char16_t*, 3> architects{u"一級建築士", u"二級建築士", u"木造建築士"};
    static constexpr std::array<const char16_t*, 4> offices{
        u"株式会社%1建築設計事務所", u"%1工務店", u"有限会社%1設計", u"%1・アーキテクツ一級建築士事務所"};
    const auto text = [](const char16_t* s) { return QString::fromUtf16(s); };

    const Name& f = family.at(i % family.size());
    const Name& g = given.at(i / family.size() % given.size());
    const int place = i % 8;
    q3::MasterRecord r;
    r.KanaName = text(f.kana) + QStringLiteral("　") + text(g.kana);
    r.FullName = text(f.kanji) + QStringLiteral("　") + text(g.kanji);
    r.OfficeName = text(offices.at(i % offices.size())).arg(text(family.at((i * 7 + 3) % family.size()).kanji));
    r.Zip = QStringLiteral("%1-%2")
                .arg(100 + i % 900, 3, 10, QLatin1Char('0'))
                .arg(i * 37 % 10000, 4, 10, QLatin1Char('0'));
    r.Address
        = text(places.at(place)) + QStringLiteral("%1丁目%2番%3号").arg(i % 9 + 1).arg(i % 30 + 1).arg(i % 17 + 1);
    if (i % 3 == 0)
        r.Address += QStringLiteral("　第%1ビル%2階").arg(i % 12 + 1).arg(i % 20 + 2);
    r.Phone = QStringLiteral("0%1-%2-%3")
                  .arg(place + 3)
                  .arg(1000 + i * 13 % 9000)
                  .arg(i * 71 % 10000, 4, 10, QLatin1Char('0'));
    r.PersonalType = text(architects.at(i % architects.size()));
    r.PersonalKind = i % 3 == 0 ? QStringLiteral("国土交通大臣") : text(authorities.at(place));
    r.PersonalNo = QStringLiteral("第%1号").arg(10000 + i * 53 % 290000);
    r.OfficeType = i % 2 ? QStringLiteral("一級") : QStringLiteral("二級");
    r.OfficeKind = text(authorities.at(place));
    r.OfficeNo = QStringLiteral("第%1-%2号").arg(i % 40 + 1).arg(1000 + i * 29 % 90000);
    r.IsShow1 = i % 3 == 0;
    r.IsShow2 = i % 4 == 1;
    r.IsShow3 = i % 5 == 2;
    r.IsShow4 = i % 7 == 3;
    r.IsShow5 = i % 6 == 4;
    r.IsShow6 = i % 4 == 2;
    return r;
}

// Writes a master of the given number of parties to the user folder's master
// file (QUENDRA3_USER_DIR) through the program's writer; the program's table
// is left empty. False when the file could not be written.
inline bool writeMaster(int parties)
{
    QList<q3::MasterRecord>& table = q3::MasterTable();
    table.clear();
    for (int i = 0; i < parties; ++i)
        table.append(party(i));
    const bool saved = q3::SaveMaster();
    table.clear();
    return saved;
}

} // namespace q3bench
