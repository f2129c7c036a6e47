#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace q3 {

// The controls of the page that holds a clicked check box, as the check-box
// rules see them: by name (a field id, or "cmd" + a field id for a button).
// A name the page lacks is passed over by every operation.
class RuleControls {
public:
    enum class Kind { Missing, CheckBox, Other };

    virtual ~RuleControls() = default;

    virtual Kind kind(const QString& name) const = 0;
    // The caption of a check box; "" for other controls.
    virtual QString caption(const QString& name) const = 0;
    // A check box's value: 0 unchecked, 1 checked, 2 grayed; 0 for other controls.
    virtual int value(const QString& name) const = 0;
    // Gives a check box the value only when it differs. The change raises the
    // box's own handling in full (stored, its rules run) before this returns.
    // Other controls are left alone.
    virtual void setValue(const QString& name, int value) = 0;
    // Enables or disables a field or button only when its state differs.
    virtual void setEnabled(const QString& name, bool enabled) = 0;
    // Sets the text of a text or combo box; a change raises its change handling.
    virtual void setText(const QString& name, const QString& text) = 0;
};

// The rules of one click of the check box sName, run after its value has been
// stored: the checked chain when its value is 1, the unchecked chain otherwise
// (each applies its first matching rule only), then DependentFieldTable.
void RunCheckBoxRules(RuleControls& cs, const QString& sName);

// Gives v to the other nMax - 1 members of the group in which sName is member
// n (0-based); member i stands at offset i - n.
void UpdateXorCheck(const QString& sName, int n, int nMax, RuleControls& cs, int v);
// As UpdateXorCheck, n taken from the circled number that begins sCaption (the
// last member when it is nMax or more); only check boxes take v.
void UpdateXorCheckNum(const QString& sName, const QString& sCaption, int nMax, RuleControls& cs, int v);

// The rule tables.

// ① to ⑳ give 0 to 19 (their code-page-932 codes follow one another); any
// other first character gives -1.
int CircledNumberPosition(const QString& caption);

// Two lists of seven work-kind captions, position 0 empty; a work kind at
// position i stands i fields after the "新築" box.
const QList<QStringList>& WorkKindCaptions();
// The position 1 to 6 of a work-kind caption (first list, else second); 0 for none.
int WorkKindPosition(const QString& caption);

// Positions 0 to 5: the kinds of building of the inspection applications.
const QStringList& BuildingKindCaptions();

// A single-use box and the many-uses box of the same building.
struct ExclusivePair {
    QString first;
    QString second;
};
const QList<ExclusivePair>& ExclusivePairs();

// A check box and the text fields it owns: enabled while it is checked,
// disabled and emptied while it is not.
struct DependentField {
    QString box;
    QStringList fields;
};
const QList<DependentField>& DependentFieldTable();

// The step of the checked chain that a box with this id and caption takes
// (1 to 33; 33 is ExclusivePairs, which every other box takes).
int CheckedRuleStep(const QString& sName, const QString& sCaption);
// Every caption that a rule of either chain keys on, once each.
QStringList CheckBoxRuleCaptions();

} // namespace q3
