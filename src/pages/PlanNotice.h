#pragma once

#include <QString>

namespace q3 {

struct PageLayout;

// Captions of a page shown in the 計画通知 style.
namespace PlanNotice {

// The new caption of the page's label lblTitle.
QString titleCaption(const QString& pageName, const QString& caption);
// The new caption of the page's label lblName.
QString nameCaption(const QString& caption);

// The page as the 計画通知 style shows it: its lblTitle and lblName relabelled
// as above (an empty caption stays empty). False when no caption changed.
bool relabel(PageLayout& page);

} // namespace PlanNotice

} // namespace q3
