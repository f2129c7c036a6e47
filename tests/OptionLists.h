#pragma once

// The values of the document options that several tests run through.

#include "app/DocumentOptions.h"

#include <array>
#include <optional>

namespace q3test {

inline constexpr std::array kStyles{q3::DocumentStyle::Confirmation, q3::DocumentStyle::PlanNotice};

inline constexpr std::array kAuthorities{
    q3::Authority::Tokyo, q3::Authority::Osaka, q3::Authority::Nagoya, q3::Authority::Kobe};

// The editions of the 確認申請 style: none, then each authority's own.
inline constexpr std::array<std::optional<q3::Authority>, 5> kEditions{
    std::nullopt, q3::Authority::Tokyo, q3::Authority::Osaka, q3::Authority::Nagoya, q3::Authority::Kobe};

// ConfirmLimit on for an authority's edition, with ConfirmPref that authority;
// off for none, ConfirmPref then left at Tokyo.
inline void setEdition(q3::DocumentOptions& o, std::optional<q3::Authority> edition)
{
    o.ConfirmLimit = edition.has_value();
    o.ConfirmPref = edition.value_or(q3::Authority::Tokyo);
}

} // namespace q3test
