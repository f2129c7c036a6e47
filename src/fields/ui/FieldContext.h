#pragma once

#include "app/DocumentSet.h"
#include "fields/Calculations.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace q3 {

// What the fields of a page reach beyond the page: the store of the open set
// (it takes their values; other documents' fields are written and read there
// by id), the options that round their numbers, the window's status line and
// scrolling, and the rules their events run. The main window gives one to
// each page it shows; the page hands it to its wrappers when they attach.
// Whatever a context lacks is passed over: without a store nothing is stored,
// without options no number rounded, without callbacks focus and wheel go
// nowhere.
struct FieldContext {
    // A field's own value, under its name (the field id).
    std::function<void(const QWidget* field, const FieldValue& value)> storeValue;
    // Any field's value by id; false when the store refuses it.
    std::function<bool(const QString& id, const FieldValue& value)> writeById;
    // The stored value of an id as text; "" when none.
    std::function<QString(const QString& id)> readById;
    std::function<RoundingOptions()> roundingOptions;
    // A field's place in its page, in twips, to scroll it into view.
    std::function<void(int left, int top, int width, int height)> trackScroll;
    // One wheel turn: 120 a notch, positive away from the user.
    std::function<void(int delta)> scroll;
    std::function<void(const QString& text)> showStatus;

    // Run when a box whose Tag begins "calc" is left, after its own rounding.
    std::function<void(QLineEdit* box, const FieldContext& context)> calculation;
    // Run when a disabled "calc" box changes.
    std::function<void(QLineEdit* box, const FieldContext& context)> derivedFieldChain;
    // Run after a check box's value has been stored.
    std::function<void(QCheckBox* box, const FieldContext& context)> checkBoxRules;
    // The click of a command button.
    std::function<void(QPushButton* button, const FieldContext& context)> buttonAction;

    // The callbacks above, each passed over when missing.
    void report(const QWidget* field, const FieldValue& value) const;
    bool writeField(const QString& id, const FieldValue& value) const;
    QString readField(const QString& id) const;
    std::optional<RoundingOptions> rounding() const;
    void track(int left, int top, int width, int height) const;
    void status(const QString& text) const;
    void scrollBy(int delta) const;

    // The store and options of set (none when set is null or goes).
    void useDocument(DocumentSet* set);
};

using FieldContextPtr = std::shared_ptr<FieldContext>;

} // namespace q3
