#include "app/DocumentOptions.h"

#include "platform/Settings.h"

#include <algorithm>

namespace q3 {
namespace {

const QString kSection = QStringLiteral("Options");

void readInt(const QString& key, int* target)
{
    if (const auto text = Settings::read(kSection, key)) {
        if (const auto v = Settings::toInt(*text))
            *target = *v;
    }
}

// An option of a list read as its number; a number outside the list is brought
// to the nearest end of it.
template <class Option> void readOption(const QString& key, Option first, Option last, Option* target)
{
    int n = static_cast<int>(*target);
    readInt(key, &n);
    *target = static_cast<Option>(std::clamp(n, static_cast<int>(first), static_cast<int>(last)));
}

void readFlag(const QString& key, bool* target)
{
    if (const auto text = Settings::read(kSection, key)) {
        if (text->isEmpty())
            *target = false;
        else if (const auto v = Settings::toFlag(*text))
            *target = *v;
    }
}

} // namespace

void DocumentOptions::clamp()
{
    PaperStyle = std::clamp(PaperStyle, DocumentStyle::Confirmation, DocumentStyle::PlanNotice);
    OwnerCount = std::clamp(OwnerCount, 1, MaxOwners);
    ConfirmPref = std::clamp(ConfirmPref, Authority::Tokyo, Authority::Kobe);
    RoundLength = std::clamp(RoundLength, 2, 3);
    RoundArea = std::clamp(RoundArea, AreaRounding::Up, AreaRounding::HalfUp);
    BuildCount = std::clamp(BuildCount, 1, MaxBuildings);
    for (int& f : BuildFloor)
        f = std::clamp(f, 1, MaxFloors);
}

DocumentOptions LoadOptionDefaults()
{
    DocumentOptions o;
    readOption(QStringLiteral("PaperStyle"), DocumentStyle::Confirmation, DocumentStyle::PlanNotice, &o.PaperStyle);
    readInt(QStringLiteral("OwnerCount"), &o.OwnerCount);
    readFlag(QStringLiteral("ConfirmFirst"), &o.ConfirmFirst);
    readFlag(QStringLiteral("ConfirmLimit"), &o.ConfirmLimit);
    // The authority is one of a list: a value outside it is no authority and,
    // like text that does not convert, leaves the default.
    int pref = static_cast<int>(o.ConfirmPref);
    readInt(QStringLiteral("ConfirmPref"), &pref);
    if (pref >= static_cast<int>(Authority::Tokyo) && pref <= static_cast<int>(Authority::Kobe))
        o.ConfirmPref = static_cast<Authority>(pref);
    readInt(QStringLiteral("RoundLength"), &o.RoundLength);
    readOption(QStringLiteral("RoundArea"), AreaRounding::Up, AreaRounding::HalfUp, &o.RoundArea);
    readInt(QStringLiteral("BuildCount"), &o.BuildCount);
    for (int n = 1; n <= DocumentOptions::MaxBuildings; ++n)
        readInt(QStringLiteral("BuildFloor%1").arg(n), &o.BuildFloor.at(static_cast<size_t>(n - 1)));
    for (int n = 1; n <= DocumentOptions::MaxBuildings; ++n) {
        bool on = false;
        readFlag(QStringLiteral("AttachPerson%1").arg(n), &on);
        o.AttachPerson.at(static_cast<size_t>(n - 1)) = on;
    }
    readFlag(QStringLiteral("BeforeProcess"), &o.BeforeProcess);
    readFlag(QStringLiteral("AfterProcess"), &o.AfterProcess);
    readFlag(QStringLiteral("ChangeOutline"), &o.ChangeOutline);
    readFlag(QStringLiteral("AttachConfirm"), &o.AttachConfirm);
    readFlag(QStringLiteral("AttachOutline"), &o.AttachOutline);
    o.clamp();
    return o;
}

bool SaveOptionDefaults(const DocumentOptions& o)
{
    Settings::write(kSection, QStringLiteral("PaperStyle"), static_cast<int>(o.PaperStyle));
    Settings::write(kSection, QStringLiteral("OwnerCount"), o.OwnerCount);
    Settings::write(kSection, QStringLiteral("ConfirmFirst"), o.ConfirmFirst);
    Settings::write(kSection, QStringLiteral("ConfirmLimit"), o.ConfirmLimit);
    Settings::write(kSection, QStringLiteral("ConfirmPref"), static_cast<int>(o.ConfirmPref));
    Settings::write(kSection, QStringLiteral("RoundLength"), o.RoundLength);
    Settings::write(kSection, QStringLiteral("RoundArea"), static_cast<int>(o.RoundArea));
    Settings::write(kSection, QStringLiteral("BuildCount"), o.BuildCount);
    for (int n = 1; n <= DocumentOptions::MaxBuildings; ++n)
        Settings::write(kSection, QStringLiteral("BuildFloor%1").arg(n), o.buildFloor(n));
    for (int n = 1; n <= DocumentOptions::MaxBuildings; ++n)
        Settings::write(kSection, QStringLiteral("AttachPerson%1").arg(n), o.attachPerson(n));
    Settings::write(kSection, QStringLiteral("BeforeProcess"), o.BeforeProcess);
    Settings::write(kSection, QStringLiteral("AfterProcess"), o.AfterProcess);
    Settings::write(kSection, QStringLiteral("ChangeOutline"), o.ChangeOutline);
    Settings::write(kSection, QStringLiteral("AttachConfirm"), o.AttachConfirm);
    Settings::write(kSection, QStringLiteral("AttachOutline"), o.AttachOutline);
    return Settings::sync();
}

} // namespace q3
