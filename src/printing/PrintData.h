#pragma once

#include "app/DocumentOptions.h"
#include "app/FieldValueStore.h"
#include "pages/PageLayout.h"
#include "printing/PrintValues.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace q3 {

// One entry of the template map: the name of a collected page (its print copy
// name, page name + "Print", or the shown page's plain name) and its sheet id
// for the current style; the id may be empty.
struct PrintTemplate {
    QString name;
    QString sheet;
    bool operator==(const PrintTemplate&) const = default;
};
// In page order.
using PrintTemplates = std::vector<PrintTemplate>;

// The sheet id that a page tag ("KS003/", "KS012_01_01/KT006_01_01") names for
// the options: the part after the first "/" in the 計画通知 style, else the part
// before it; "KS003" becomes "KS005" when the 建築物概要 is attached to the
// 第一面 (ConfirmFirst without ConfirmLimit).
QString PrintSheetOfTag(const QString& tag, const DocumentOptions& options);

// The print value of a check box or option button with this caption and stored
// value: numbered captions print their number, others CheckOffMark or
// CheckOnMark. A stored value that is no number (the empty text included) gives
// none: the box gets no entry.
std::optional<QString> CheckPrintValue(const QString& caption, const FieldValue& stored);

// Adds one entry per text box, combo box, check box, option button and picture
// of a page, in the controls' order; an id already held keeps its entry. Reads
// the store only.
void AddPrintData(const std::vector<const ControlLayout*>& controls, const FieldValueStore& store, PrintValues& values);

// What collecting reads of a page's print copy: its tag and its controls.
struct PrintCopy {
    QString tag;
    std::vector<const ControlLayout*> controls;
};

// Creates the print copy of a page, hands it to use and removes it again;
// false (use not called) when no page has that name.
using PrintCopySource = std::function<bool(const QString& pageName, const std::function<void(const PrintCopy&)>& use)>;

// Print copies straight from the page layouts, without widgets.
PrintCopySource LayoutPrintCopies();

// For each node key in order: the values of the key's page (none for a group
// key or a key without a page) and, when templates is given, its entry print
// copy name → sheet id for a page with a tag. step runs after each key; when it
// returns false collecting stops and false is returned.
bool CollectPrintData(const QStringList& keys, const PrintCopySource& copies, const FieldValueStore& store,
    const DocumentOptions& options, PrintValues& values, PrintTemplates* templates,
    const std::function<bool()>& step = {});

} // namespace q3
