#pragma once

#include "fields/ui/FieldWrapper.h"

#include <QStringList>

class QComboBox;

namespace q3 {

// The wrapper of a combo box: its list comes from the choice table named by its
// data member when it is attached; every change of its text, typed, picked or
// set by code, and every pick from the list go to the store; focusing it
// selects its whole text.
class ComboBoxEx : public FieldWrapper {
    Q_OBJECT
public:
    explicit ComboBoxEx(QObject* parent = nullptr);
    ~ComboBoxEx() override;

    ControlKind kind() const override { return ControlKind::ComboBox; }
    QVariant value() const override;
    bool setValue(const QVariant& value) override;
    void load(const FieldValue* stored) override;

protected:
    bool accepts(const QWidget* c) const override;
    void bind(QWidget* c) override;
    // The list from the choice table, filled again only when the table changed.
    void rebound(QWidget* c) override;

private:
    void Report(QComboBox* combo);

    QStringList filled_; // the table's texts the list was filled with
};

} // namespace q3
