#pragma once

#include "fields/Calculations.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace q3 {

// The fields of the page that holds a text box, for the calculations: its
// text boxes by name, written as an edit writes them (their change handling
// stores and chains), rounded by TextBoxEx::Recalc; the store and the options
// through the field services.
class PageCalcFields final : public CalcFields {
public:
    explicit PageCalcFields(QLineEdit* box);

    bool has(const QString& id) const override;
    QString text(const QString& id) const override;
    void write(const QString& id, const QString& text) override;
    QString recalc(const QString& id, const RoundingOptions& options) override;
    QString stored(const QString& id) const override;
    void store(const QString& id, const QString& text) override;
    std::optional<RoundingOptions> rounding() const override;

private:
    QLineEdit* box(const QString& id) const;

    QPointer<QWidget> page_;
};

// The template of the box's Tag, run when the box is left after its own rounding.
void RunBoxCalculation(QLineEdit* box);
// The derived-field chain, run when a disabled "calc" box changes.
void RunBoxDerivedFieldChain(QLineEdit* box);

// Makes every text box run its calculation template and the derived-field chain.
void InstallCalculations();

} // namespace q3
