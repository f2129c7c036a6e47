#include "fields/ButtonRules.h"

#include <algorithm>

namespace q3 {

namespace {

using Fields = std::array<FieldRef, 12>;

constexpr FieldRef N{};
constexpr FieldRef E{FieldRef::Empty};

constexpr FieldRef f(int k)
{
    return {FieldRef::Id, 0, k, nullptr};
}
constexpr FieldRef t(int tab)
{
    return {FieldRef::Tab, tab, 0, nullptr};
}
constexpr FieldRef x(int tab, int k)
{
    return {FieldRef::TabThenId, tab, k, nullptr};
}
constexpr FieldRef fixed(const char16_t* id)
{
    return {FieldRef::Fixed, 0, 0, id};
}

constexpr int Owner = 1;
constexpr int Staff = 2;
constexpr int Inquiry = 3;
constexpr int Contractor = 4;

constexpr unsigned IsShow1 = 1u << 0;
constexpr unsigned IsShow2 = 1u << 1;
constexpr unsigned IsShow3 = 1u << 2;
constexpr unsigned IsShow4 = 1u << 3;
constexpr unsigned IsShow5 = 1u << 4;
constexpr unsigned IsShow6 = 1u << 5;

constexpr ButtonRule caption(const char16_t* key, ButtonAction action, AfterAction after, Fields fields)
{
    return {key, true, action, after, 0, fields, 0};
}
constexpr ButtonRule tag(const char16_t* key, ButtonAction action, AfterAction after, Fields fields)
{
    return {key, false, action, after, 0, fields, 0};
}
// A picker: the name field, then the fields of the picker's items.
constexpr ButtonRule pick(const char16_t* key, int list, Fields fields)
{
    return {key, false, ButtonAction::PickParty, AfterAction::Nothing, list, fields, 0};
}
// A root-page picker: name fid and office f+1 (not for owners); the other
// items go to the copies of FanOutTable.
constexpr ButtonRule root(const char16_t* key, int list)
{
    return {key, false, ButtonAction::PickRootParty, AfterAction::Nothing, list,
        list == Owner ? Fields{f(0)} : Fields{f(0), N, f(1)}, 0};
}
// An add action: the twelve record texts, in record order, and the list flags.
constexpr ButtonRule add(const char16_t* key, int list, unsigned flags, Fields fields)
{
    return {key, false, ButtonAction::AddToMaster, AfterAction::Nothing, list, fields, flags};
}

constexpr unsigned StaffFlags = IsShow2 | IsShow3 | IsShow5;

// Staff pickers of the designer blocks: name, kana, office, zip, address,
// phone, then the registration items fid … f+6 without f+3.
constexpr Fields designerBlock(FieldRef name, FieldRef kana, FieldRef office)
{
    return {name, kana, office, f(8), f(9), f(10), f(0), f(1), f(2), f(4), f(5), f(6)};
}
// The same block as record texts (KanaName, FullName, OfficeName, …).
constexpr Fields designerRecord(FieldRef name, FieldRef office)
{
    return {E, name, office, f(8), f(9), f(10), f(0), f(1), f(2), f(4), f(5), f(6)};
}

const ButtonRule Rules[] = {
    // Buttons without a Tag, by caption.
    caption(u"選択", ButtonAction::ChooseFromTable, AfterAction::FocusButton, {f(0)}),
    caption(u"日付", ButtonAction::ChooseDate, AfterAction::FocusButtonThenEnter, {f(0), f(1), f(2)}),
    caption(u"区分", ButtonAction::ChooseKubun, AfterAction::FocusButtonThenEnter, {f(0), f(1)}),
    caption(u"画像", ButtonAction::ChoosePicture, AfterAction::Nothing, {f(0)}),
    // Planned start (year, month, day), planned completion, then years and months.
    caption(u"期間算出", ButtonAction::ComputePeriod, AfterAction::Nothing,
        {fixed(u"S002006087"), fixed(u"S002006088"), fixed(u"S002006089"), fixed(u"S002006090"), fixed(u"S002006091"),
            fixed(u"S002006092"), fixed(u"S004002028"), fixed(u"S004002029")}),
    caption(u"選\u3000択", ButtonAction::ChooseBuildingUse, AfterAction::Nothing, {f(0)}),

    // Code tables named by the Tag.
    tag(u"TBL_SYUYOTO3", ButtonAction::ChooseSyuyoto3, AfterAction::FocusButtonThenEnter, {f(0), f(1)}),
    tag(u"TBL_SYUYOTO4", ButtonAction::ChooseSyuyoto4, AfterAction::FocusButtonThenEnter, {f(0), f(1)}),

    // Root pages: the party rows, copied into other documents.
    root(u"choice01", Owner),
    root(u"choice01a", Owner),
    root(u"choice01b", Owner),
    root(u"choice01c", Owner),
    root(u"choice01d", Owner),
    root(u"choice01e", Owner),
    root(u"choice01f", Owner),
    root(u"choice01g", Owner),
    root(u"choice15", Staff),
    root(u"choice12", Staff),
    root(u"choice12a", Staff),
    root(u"choice12b", Staff),
    root(u"choice12c", Staff),
    root(u"choice13", Staff),
    root(u"choice13a", Staff),
    root(u"choice13b", Staff),
    root(u"choice13c", Staff),
    root(u"choice14", Inquiry),
    root(u"choice14a", Inquiry),
    root(u"choice14b", Inquiry),
    root(u"choice14c", Inquiry),
    root(u"choice16", Contractor),

    // Pickers into fields of the page. Owner: name, KanaName, Zip, Address, Phone.
    pick(u"choice21", Owner, {f(1), f(0)}),
    pick(u"choice61a", Owner, {t(3), f(0), f(2), f(3), f(4)}),
    // Staff: name, KanaName, OfficeName, Zip, Address, Phone, PersonalType,
    // PersonalKind, PersonalNo, OfficeType, OfficeKind, OfficeNo.
    pick(u"choice02", Staff, {f(0)}),
    pick(u"choice22", Staff, {f(0), f(1)}),
    pick(u"choice22c", Staff, {f(0), fixed(u"SO006001001")}),
    pick(u"choice52a", Staff, designerBlock(t(5), N, t(9))),
    pick(u"choice53a", Staff, designerBlock(t(5), N, t(9))),
    pick(u"choice55a", Staff, designerBlock(t(5), N, t(9))),
    pick(u"choice55b", Staff, designerBlock(t(6), t(2), t(10))),
    pick(u"choice72", Staff, {t(1), N, t(2), x(2, 1), x(2, 2), x(2, 3)}),
    pick(u"choice73a", Staff, {t(2), N, t(3), f(2), f(3), f(4)}),
    pick(u"choiceA1", Staff, {f(0), N, N, N, N, N, N, N, f(1)}),
    // Contractor: name, KanaName, OfficeName, Zip, Address, Phone, PersonalKind, PersonalNo.
    pick(u"choice76a", Contractor, {t(2), N, t(3), x(3, 1), x(3, 2), x(3, 3)}),
    pick(u"choice77a", Contractor, {t(2), N, t(5), t(6), x(6, 1), x(6, 2), t(3), x(3, 1)}),
    pick(u"choice78a", Contractor, {t(2), N, t(6), t(7), x(7, 1), x(7, 2), t(3), x(3, 1)}),
    pick(u"choice86a", Contractor, {f(3), N, f(0), f(1), f(2), f(4)}),
    // Inquiry: name, KanaName, OfficeName, Zip, Address, Phone.
    pick(u"choice94a", Inquiry, {t(2), N, t(3), t(4), t(5), t(6)}),
    pick(u"choice94b", Inquiry, {t(3), N, t(4), t(5), t(6), t(7)}),

    // Adding the page's party to the master table (record texts: KanaName,
    // FullName, OfficeName, Zip, Address, Phone, PersonalType, PersonalKind,
    // PersonalNo, OfficeType, OfficeKind, OfficeNo).
    add(u"regist61a", Owner, IsShow1, {f(0), t(2), N, f(2), f(3), f(4)}),
    // The principal of the Osaka and Nagoya power of attorney: offered by the
    // owners' picker beside it, so added to the owners' list.
    add(u"regist31a", Owner, IsShow1, {E, f(0), N, E, f(2), E}),
    add(u"regist25b", Staff, StaffFlags, {t(1), t(5), E, E, E, E, E, E, E, E, E, E}),
    add(u"regist52a", Staff, StaffFlags, designerRecord(t(4), t(8))),
    add(u"regist53a", Staff, StaffFlags, designerRecord(t(4), t(8))),
    add(u"regist55a", Staff, StaffFlags, designerRecord(t(4), t(8))),
    add(u"regist55b", Staff, StaffFlags, designerRecord(t(5), t(9))),
    add(u"regist73a", Staff, StaffFlags, {E, t(1), t(2), x(2, 1), x(2, 2), x(2, 3), E, E, E, E, E, E}),
    add(u"regist76a", Contractor, IsShow6, {E, t(1), t(2), x(2, 1), x(2, 2), x(2, 3), N, E, E}),
    add(u"regist77a", Contractor, IsShow6, {E, t(1), t(4), t(5), x(5, 1), x(5, 2), N, t(2), x(2, 1)}),
    add(u"regist78a", Contractor, IsShow6, {E, t(1), t(5), t(6), x(6, 1), x(6, 2), N, t(2), x(2, 1)}),
    add(u"regist86a", Contractor, IsShow6, {E, f(3), f(0), f(1), f(2), f(4), N, E, E}),
    add(u"regist94a", Inquiry, IsShow4, {E, t(1), t(2), t(3), t(4), t(5)}),
    add(u"regist94b", Inquiry, IsShow4, {E, t(2), t(3), t(4), t(5), t(6)}),
};

// The copies of the root-page party buttons: owners 1 to 8, the agent, the
// designers, the supervisors, the persons consulted and the contractor.
const FanOutCopy Copies[] = {
    {u"choice01", u"S002002001", PartyItem::KanaName},
    {u"choice01", u"S002002003", PartyItem::Zip},
    {u"choice01", u"S002002004", PartyItem::Address},
    {u"choice01", u"S002002005", PartyItem::Phone},
    {u"choice01", u"S002001005", PartyItem::KanaName},
    {u"choice01", u"S002001006", PartyItem::Name},
    {u"choice01", u"S001038", PartyItem::KanaName},
    {u"choice01", u"S001039", PartyItem::Name},
    {u"choice01", u"S001040", PartyItem::Zip},
    {u"choice01", u"S001041", PartyItem::Address},
    {u"choice01", u"S001042", PartyItem::Phone},

    {u"choice01a", u"S002001007", PartyItem::KanaName},
    {u"choice01a", u"S002001008", PartyItem::Name},
    {u"choice01a", u"S001043", PartyItem::KanaName},
    {u"choice01a", u"S001044", PartyItem::Name},
    {u"choice01a", u"S001045", PartyItem::Zip},
    {u"choice01a", u"S001046", PartyItem::Address},
    {u"choice01a", u"S001047", PartyItem::Phone},
    {u"choice01a", u"S002003001", PartyItem::KanaName},
    {u"choice01a", u"S002003002", PartyItem::Name},
    {u"choice01a", u"S002003003", PartyItem::Zip},
    {u"choice01a", u"S002003004", PartyItem::Address},
    {u"choice01a", u"S002003005", PartyItem::Phone},

    {u"choice01b", u"S002001009", PartyItem::KanaName},
    {u"choice01b", u"S002001010", PartyItem::Name},
    {u"choice01b", u"S001048", PartyItem::KanaName},
    {u"choice01b", u"S001049", PartyItem::Name},
    {u"choice01b", u"S001050", PartyItem::Zip},
    {u"choice01b", u"S001051", PartyItem::Address},
    {u"choice01b", u"S001052", PartyItem::Phone},
    {u"choice01b", u"S002003006", PartyItem::KanaName},
    {u"choice01b", u"S002003007", PartyItem::Name},
    {u"choice01b", u"S002003008", PartyItem::Zip},
    {u"choice01b", u"S002003009", PartyItem::Address},
    {u"choice01b", u"S002003010", PartyItem::Phone},

    {u"choice01c", u"S002001011", PartyItem::KanaName},
    {u"choice01c", u"S002001012", PartyItem::Name},
    {u"choice01c", u"S001053", PartyItem::KanaName},
    {u"choice01c", u"S001054", PartyItem::Name},
    {u"choice01c", u"S001055", PartyItem::Zip},
    {u"choice01c", u"S001056", PartyItem::Address},
    {u"choice01c", u"S001057", PartyItem::Phone},
    {u"choice01c", u"S002003011", PartyItem::KanaName},
    {u"choice01c", u"S002003012", PartyItem::Name},
    {u"choice01c", u"S002003013", PartyItem::Zip},
    {u"choice01c", u"S002003014", PartyItem::Address},
    {u"choice01c", u"S002003015", PartyItem::Phone},

    {u"choice01d", u"S002001013", PartyItem::KanaName},
    {u"choice01d", u"S002001014", PartyItem::Name},
    {u"choice01d", u"S001058", PartyItem::KanaName},
    {u"choice01d", u"S001059", PartyItem::Name},
    {u"choice01d", u"S001060", PartyItem::Zip},
    {u"choice01d", u"S001061", PartyItem::Address},
    {u"choice01d", u"S001062", PartyItem::Phone},
    {u"choice01d", u"S002003016", PartyItem::KanaName},
    {u"choice01d", u"S002003017", PartyItem::Name},
    {u"choice01d", u"S002003018", PartyItem::Zip},
    {u"choice01d", u"S002003019", PartyItem::Address},
    {u"choice01d", u"S002003020", PartyItem::Phone},

    {u"choice01e", u"S002001015", PartyItem::KanaName},
    {u"choice01e", u"S002001016", PartyItem::Name},
    {u"choice01e", u"S001063", PartyItem::KanaName},
    {u"choice01e", u"S001064", PartyItem::Name},
    {u"choice01e", u"S001065", PartyItem::Zip},
    {u"choice01e", u"S001066", PartyItem::Address},
    {u"choice01e", u"S001067", PartyItem::Phone},
    {u"choice01e", u"S002003021", PartyItem::KanaName},
    {u"choice01e", u"S002003022", PartyItem::Name},
    {u"choice01e", u"S002003023", PartyItem::Zip},
    {u"choice01e", u"S002003024", PartyItem::Address},
    {u"choice01e", u"S002003025", PartyItem::Phone},

    {u"choice01f", u"S002001019", PartyItem::KanaName},
    {u"choice01f", u"S002001020", PartyItem::Name},
    {u"choice01f", u"S001068", PartyItem::KanaName},
    {u"choice01f", u"S001069", PartyItem::Name},
    {u"choice01f", u"S001070", PartyItem::Zip},
    {u"choice01f", u"S001071", PartyItem::Address},
    {u"choice01f", u"S001072", PartyItem::Phone},
    {u"choice01f", u"S002003026", PartyItem::KanaName},
    {u"choice01f", u"S002003027", PartyItem::Name},
    {u"choice01f", u"S002003028", PartyItem::Zip},
    {u"choice01f", u"S002003029", PartyItem::Address},
    {u"choice01f", u"S002003030", PartyItem::Phone},

    {u"choice01g", u"S002001021", PartyItem::KanaName},
    {u"choice01g", u"S002001022", PartyItem::Name},
    {u"choice01g", u"S001073", PartyItem::KanaName},
    {u"choice01g", u"S001074", PartyItem::Name},
    {u"choice01g", u"S001075", PartyItem::Zip},
    {u"choice01g", u"S001076", PartyItem::Address},
    {u"choice01g", u"S001077", PartyItem::Phone},
    {u"choice01g", u"S002003031", PartyItem::KanaName},
    {u"choice01g", u"S002003032", PartyItem::Name},
    {u"choice01g", u"S002003033", PartyItem::Zip},
    {u"choice01g", u"S002003034", PartyItem::Address},
    {u"choice01g", u"S002003035", PartyItem::Phone},

    {u"choice15", u"S002002006", PartyItem::PersonalType},
    {u"choice15", u"S002002007", PartyItem::PersonalKind},
    {u"choice15", u"S002002008", PartyItem::PersonalNo},
    {u"choice15", u"S002002010", PartyItem::OfficeType},
    {u"choice15", u"S002002011", PartyItem::OfficeKind},
    {u"choice15", u"S002002012", PartyItem::OfficeNo},
    {u"choice15", u"S002002014", PartyItem::Zip},
    {u"choice15", u"S002002015", PartyItem::Address},
    {u"choice15", u"S002002016", PartyItem::Phone},
    {u"choice15", u"S001001", PartyItem::PersonalType},
    {u"choice15", u"S001002", PartyItem::PersonalKind},
    {u"choice15", u"S001003", PartyItem::PersonalNo},
    {u"choice15", u"S001004", PartyItem::Name},
    {u"choice15", u"S001005", PartyItem::OfficeType},
    {u"choice15", u"S001006", PartyItem::OfficeKind},
    {u"choice15", u"S001007", PartyItem::OfficeNo},
    {u"choice15", u"S001008", PartyItem::Office},
    {u"choice15", u"S001009", PartyItem::Zip},
    {u"choice15", u"S001010", PartyItem::Address},
    {u"choice15", u"S001011", PartyItem::Phone},
    {u"choice15", u"SN001001", PartyItem::KanaName},

    {u"choice12", u"S002002017", PartyItem::PersonalType},
    {u"choice12", u"S002002018", PartyItem::PersonalKind},
    {u"choice12", u"S002002019", PartyItem::PersonalNo},
    {u"choice12", u"S002002021", PartyItem::OfficeType},
    {u"choice12", u"S002002022", PartyItem::OfficeKind},
    {u"choice12", u"S002002023", PartyItem::OfficeNo},
    {u"choice12", u"S002002025", PartyItem::Zip},
    {u"choice12", u"S002002026", PartyItem::Address},
    {u"choice12", u"S002002027", PartyItem::Phone},
    {u"choice12", u"S002001017", PartyItem::Name},
    {u"choice12", u"S002001018", PartyItem::KanaName},

    {u"choice12a", u"S002002029", PartyItem::PersonalType},
    {u"choice12a", u"S002002030", PartyItem::PersonalKind},
    {u"choice12a", u"S002002031", PartyItem::PersonalNo},
    {u"choice12a", u"S002002033", PartyItem::OfficeType},
    {u"choice12a", u"S002002034", PartyItem::OfficeKind},
    {u"choice12a", u"S002002035", PartyItem::OfficeNo},
    {u"choice12a", u"S002002037", PartyItem::Zip},
    {u"choice12a", u"S002002038", PartyItem::Address},
    {u"choice12a", u"S002002039", PartyItem::Phone},

    {u"choice12b", u"S002002041", PartyItem::PersonalType},
    {u"choice12b", u"S002002042", PartyItem::PersonalKind},
    {u"choice12b", u"S002002043", PartyItem::PersonalNo},
    {u"choice12b", u"S002002045", PartyItem::OfficeType},
    {u"choice12b", u"S002002046", PartyItem::OfficeKind},
    {u"choice12b", u"S002002047", PartyItem::OfficeNo},
    {u"choice12b", u"S002002049", PartyItem::Zip},
    {u"choice12b", u"S002002050", PartyItem::Address},
    {u"choice12b", u"S002002051", PartyItem::Phone},

    {u"choice12c", u"S002002053", PartyItem::PersonalType},
    {u"choice12c", u"S002002054", PartyItem::PersonalKind},
    {u"choice12c", u"S002002055", PartyItem::PersonalNo},
    {u"choice12c", u"S002002057", PartyItem::OfficeType},
    {u"choice12c", u"S002002058", PartyItem::OfficeKind},
    {u"choice12c", u"S002002059", PartyItem::OfficeNo},
    {u"choice12c", u"S002002061", PartyItem::Zip},
    {u"choice12c", u"S002002062", PartyItem::Address},
    {u"choice12c", u"S002002063", PartyItem::Phone},

    {u"choice13", u"S002002093", PartyItem::PersonalType},
    {u"choice13", u"S002002094", PartyItem::PersonalKind},
    {u"choice13", u"S002002095", PartyItem::PersonalNo},
    {u"choice13", u"S002002097", PartyItem::OfficeType},
    {u"choice13", u"S002002098", PartyItem::OfficeKind},
    {u"choice13", u"S002002099", PartyItem::OfficeNo},
    {u"choice13", u"S002002101", PartyItem::Zip},
    {u"choice13", u"S002002102", PartyItem::Address},
    {u"choice13", u"S002002103", PartyItem::Phone},

    {u"choice13a", u"S002002105", PartyItem::PersonalType},
    {u"choice13a", u"S002002106", PartyItem::PersonalKind},
    {u"choice13a", u"S002002107", PartyItem::PersonalNo},
    {u"choice13a", u"S002002109", PartyItem::OfficeType},
    {u"choice13a", u"S002002110", PartyItem::OfficeKind},
    {u"choice13a", u"S002002111", PartyItem::OfficeNo},
    {u"choice13a", u"S002002113", PartyItem::Zip},
    {u"choice13a", u"S002002114", PartyItem::Address},
    {u"choice13a", u"S002002115", PartyItem::Phone},

    {u"choice13b", u"S002002117", PartyItem::PersonalType},
    {u"choice13b", u"S002002118", PartyItem::PersonalKind},
    {u"choice13b", u"S002002119", PartyItem::PersonalNo},
    {u"choice13b", u"S002002121", PartyItem::OfficeType},
    {u"choice13b", u"S002002122", PartyItem::OfficeKind},
    {u"choice13b", u"S002002123", PartyItem::OfficeNo},
    {u"choice13b", u"S002002125", PartyItem::Zip},
    {u"choice13b", u"S002002126", PartyItem::Address},
    {u"choice13b", u"S002002127", PartyItem::Phone},

    {u"choice13c", u"S002002129", PartyItem::PersonalType},
    {u"choice13c", u"S002002130", PartyItem::PersonalKind},
    {u"choice13c", u"S002002131", PartyItem::PersonalNo},
    {u"choice13c", u"S002002133", PartyItem::OfficeType},
    {u"choice13c", u"S002002134", PartyItem::OfficeKind},
    {u"choice13c", u"S002002135", PartyItem::OfficeNo},
    {u"choice13c", u"S002002137", PartyItem::Zip},
    {u"choice13c", u"S002002138", PartyItem::Address},
    {u"choice13c", u"S002002139", PartyItem::Phone},

    {u"choice14", u"S002002067", PartyItem::Zip},
    {u"choice14", u"S002002068", PartyItem::Address},
    {u"choice14", u"S002002069", PartyItem::Phone},

    {u"choice14a", u"S002002074", PartyItem::Zip},
    {u"choice14a", u"S002002075", PartyItem::Address},
    {u"choice14a", u"S002002076", PartyItem::Phone},

    {u"choice14b", u"S002002081", PartyItem::Zip},
    {u"choice14b", u"S002002082", PartyItem::Address},
    {u"choice14b", u"S002002083", PartyItem::Phone},

    {u"choice14c", u"S002002088", PartyItem::Zip},
    {u"choice14c", u"S002002089", PartyItem::Address},
    {u"choice14c", u"S002002090", PartyItem::Phone},

    {u"choice16", u"S002002142", PartyItem::PersonalKind},
    {u"choice16", u"S002002143", PartyItem::PersonalNo},
    {u"choice16", u"S002002145", PartyItem::Zip},
    {u"choice16", u"S002002146", PartyItem::Address},
    {u"choice16", u"S002002147", PartyItem::Phone},
};

} // namespace

const ButtonRule* FindButtonRule(const QString& tag, const QString& caption)
{
    const bool byCaption = tag.isEmpty();
    const QString& key = byCaption ? caption : tag;
    for (const ButtonRule& rule : Rules) {
        if (rule.byCaption == byCaption && QStringView(rule.key) == key)
            return &rule;
    }
    return nullptr;
}

std::span<const ButtonRule> ButtonRules()
{
    return Rules;
}

int MasterTextIndex(PartyItem item)
{
    switch (item) {
    case PartyItem::Name:
    case PartyItem::Office:
        return -1;
    case PartyItem::KanaName:
        return 0;
    case PartyItem::Zip:
        return 3;
    case PartyItem::Address:
        return 4;
    case PartyItem::Phone:
        return 5;
    case PartyItem::PersonalType:
        return 6;
    case PartyItem::PersonalKind:
        return 7;
    case PartyItem::PersonalNo:
        return 8;
    case PartyItem::OfficeType:
        return 9;
    case PartyItem::OfficeKind:
        return 10;
    case PartyItem::OfficeNo:
        return 11;
    }
    return -1;
}

std::span<const FanOutCopy> FanOutTable()
{
    return Copies;
}

std::span<const FanOutCopy> FanOutCopies(QStringView tag)
{
    const std::span<const FanOutCopy> all(Copies);
    const auto first
        = std::find_if(all.begin(), all.end(), [&](const FanOutCopy& c) { return QStringView(c.tag) == tag; });
    const auto last = std::find_if(first, all.end(), [&](const FanOutCopy& c) { return QStringView(c.tag) != tag; });
    return all.subspan(size_t(first - all.begin()), size_t(last - first));
}

} // namespace q3
