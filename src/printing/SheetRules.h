#pragma once

#include "app/DocumentOptions.h"

#include <QString>

namespace q3 {

// What the sheet rules remember during one print job.
struct SheetRuleState {
    QString lastPrinted; // the sheet id last handed to the driver
    QString pairMark; // the sheet that last opened a pair
    bool oneSheet = true; // cleared once the one-sheet rule has printed
};

// Decides whether sheet s is handed to the driver, after the sheets before it
// in the job, and notes it in state when it is. Paired sheets of some authority
// editions print as one: the 第五面 of floors 2k-1 and 2k of one building
// (Tokyo), the 建築工事届 sheets of buildings 2k-1 and 2k (Kobe); the
// 建築物除却届 prints one sheet in the Nagoya and Kobe editions; any other sheet
// prints unless it is the one printed just before.
bool TakeSheet(const DocumentOptions& options, const QString& s, SheetRuleState& state);

} // namespace q3
