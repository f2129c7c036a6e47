#pragma once

#include <QString>

namespace q3 {

// Captions of a page shown in the 計画通知 style.
namespace PlanNotice {

// The new caption of the page's label lblTitle.
QString titleCaption(const QString& pageName, const QString& caption);
// The new caption of the page's label lblName.
QString nameCaption(const QString& caption);

} // namespace PlanNotice

} // namespace q3
