#pragma once

#include <QLine>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace q3 {

enum class ControlKind { TextBox, ComboBox, CheckBox, OptionButton, CommandButton, Label, Line, Image };

// "text", "combo", "check", "option", "button", "label", "line", "image".
QString kindKey(ControlKind kind);
// The kind of a key above; false for any other text.
bool kindFromKey(const QString& key, ControlKind* kind);
// Text, combo and check boxes and option buttons hold a value of the store.
bool isField(ControlKind kind);
// Fields and buttons can take the focus.
bool takesFocus(ControlKind kind);

// The number format of a text box. Type -1: none; 0: general; 1: number with
// the format text ("0", "0.0", "0.00", "0.000").
struct DataFormat {
    int type = -1;
    QString text;
    bool operator==(const DataFormat&) const = default;
};

// One control of a page, every property that carries behaviour.
struct ControlLayout {
    ControlKind kind = ControlKind::Label;
    QString name;
    QString caption;
    QRect geometry; // twips; for a line the box around its two end points
    bool rowPlaced = false; // geometry from row placement, not stated
    QLine line; // twips; lines only
    int tabIndex = -1; // -1 for lines and images, which have none
    bool enabled = true;
    bool visible = true;
    QString tag;
    QString dataMember;
    DataFormat dataFormat;
    int maxLength = 0; // 0: no limit
    int alignment = 0; // 0 left, 1 right
    bool readOnlyLook = false; // disabled copy on the 3D-light background
    QString toolTipText;
    int foreColor = -1; // colour value (0x00BBGGRR); -1: the default text colour
    bool fieldElsewhere = false; // a button whose own id is no field of its page
    bool screenOnly = false; // speaks to the screen's user only: not printed on the sheets
    bool operator==(const ControlLayout&) const = default;
};

// One page type: its size, print-sheet tag and controls in layout order.
struct PageLayout {
    QString name;
    int width = 0; // twips
    int height = 0; // twips
    QString tag;
    bool keyPreview = true;
    std::vector<ControlLayout> controls;
    // Counts of controls by kind key that the page must have ("text" → 32).
    QMap<QString, int> expected;
    QString source; // the data file the page came from
    bool operator==(const PageLayout&) const = default;

    // Index of the control called name in controls, or -1.
    int indexOf(const QString& controlName) const;
    const ControlLayout* control(const QString& controlName) const;
    int count(ControlKind kind) const;
};

} // namespace q3
