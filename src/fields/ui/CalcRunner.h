#pragma once

#include "fields/Calculations.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace q3 {

struct FieldContext;

// The fields of the page that holds a text box, for the calculations: its
// text boxes by name, written as an edit writes them (their change handling
// stores and chains), rounded by TextBoxEx::Recalc with their number formats;
// the store and the options through the page's field context.
class PageCalcFields final : public CalcFields {
public:
    PageCalcFields(QLineEdit* box, const FieldContext& context);

    bool has(const QString& id) const override;
    QString text(const QString& id) const override;
    void write(const QString& id, const QString& text) override;
    QString recalc(const QString& id, const RoundingOptions& options) override;
    QString rounded(const QString& id, const QString& text, const RoundingOptions& options) const override;
    QString stored(const QString& id) const override;
    void store(const QString& id, const QString& text) override;
    std::optional<RoundingOptions> rounding() const override;

private:
    QLineEdit* box(const QString& id) const;

    QPointer<QWidget> page_;
    const FieldContext& context_;
};

// The template of the box's Tag, run when the box is left after its own rounding.
void RunBoxCalculation(QLineEdit* box, const FieldContext& context);
// The derived-field chain, run when a disabled "calc" box changes.
void RunBoxDerivedFieldChain(QLineEdit* box, const FieldContext& context);

} // namespace q3
