#pragma once

#include "fields/ui/FieldWrapper.h"

class QLineEdit;
class QPixmap;

namespace q3 {

// The wrapper of a text box. Every change of its text, typed or set by code,
// goes to the store; a numeric box (format type other than 0) takes only
// digits, Backspace and, where its format has one, "." from the keyboard and
// from input-method commits (a paste bypasses the filter); leaving the box
// rounds and formats its number (Recalc) and runs its calculation; a "PICTURE"
// box shows the picture file it names in the page's image "P" + id without
// its first character. The calculation and the derived-field chain are the
// context's.
class TextBoxEx : public FieldWrapper {
    Q_OBJECT
public:
    explicit TextBoxEx(QObject* parent = nullptr);
    ~TextBoxEx() override;

    // Rounds and formats the numeric text box c by its number format and the
    // options, empties it when its text is no number, and returns its text
    // afterwards. The text is written only when it differs. c is any text box.
    static QString Recalc(QLineEdit* c, const DataFormat& format, int fRoundLength, int fRoundArea);

    ControlKind kind() const override { return ControlKind::TextBox; }
    QVariant value() const override;
    bool setValue(const QVariant& value) override;
    void load(const FieldValue* stored) override;

    // Loads a picture file for a picture field: regular files only; a null
    // pixmap when the path is empty or the file cannot be read as a picture.
    static QPixmap LoadPicture(const QString& path);

protected:
    bool accepts(const QWidget* c) const override;
    void bind(QWidget* c) override;
    bool controlEvent(QWidget* c, QEvent* event) override;
    void FinishEntry(QWidget* c) override;

private:
    void Change(QLineEdit* box, const QString& text);
    void Validate(QLineEdit* box);
    void ShowPicture(QLineEdit* box, const QString& path);
    bool isNumeric() const;
};

} // namespace q3
