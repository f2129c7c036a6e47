#pragma once

#include "printing/PrintValues.h"

#include <QStringList>

#include <vector>

namespace q3 {

// Groups of field ids of one kind of party (an owner block of the 委任状, an
// owner pair of the 第一面), each group the same fields in the same order.
using PartyGroups = std::vector<QStringList>;

// Moves the filled groups of values to the front, field by field, and makes
// the fields they leave absent; returns the number of filled groups. A group
// is filled when one of its ids that values holds has a text other than blanks.
// Only as many leading positions take part as there are groups with at least
// one id in values; ids values does not hold never take part.
int CompactPartyGroups(PrintValues& values, PartyGroups groups);

} // namespace q3
