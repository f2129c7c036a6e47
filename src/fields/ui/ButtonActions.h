#pragma once

#include <QDate>
#include <QList>
#include <QString>

class QPushButton;
class QWidget;

namespace q3 {

struct FieldContext;
struct FieldRef;

// The actions of the command buttons beside fields, chosen by the rules of
// ButtonRules.h. A target that the page lacks is passed over; the others are
// written.

// The click of a command button of a page; values for other documents go to
// the context's store.
void RunButtonAction(QPushButton* button, const FieldContext& context);

// The field of the button's page that ref names, or null: fid is the button's
// name without its first three characters, t+k counts from its "tabIndex".
// Disabled and hidden fields are found like the others.
QWidget* ResolveButtonField(const QPushButton* button, const FieldRef& ref);

// The period from the planned start to the planned completion (era years,
// months and days as texts; out-of-range months and days carry over): whole
// years and remaining months, counting month boundaries only. False when a
// text is empty or not a whole number.
bool ConstructionPeriod(const QList<QString>& texts, int* years, int* months);

} // namespace q3
