#pragma once

#include "fields/NumberFormat.h"
#include "fields/ui/FieldWrapper.h"

#include <QImage>

class QLineEdit;

namespace q3 {

// The wrapper of a text box. Every change of its text, typed or set by code,
// goes to the store; a numeric box (format type other than 0) takes only
// digits, Backspace and, where its format has one, "." from the keyboard and
// from input-method commits (a paste bypasses the filter); leaving the box
// rounds and formats its number (Recalc) and runs its calculation; a "PICTURE"
// box shows the picture file it names in the page's image "P" + id without
// its first character, or, when the file cannot be drawn, the file's name and
// why. The calculation and the derived-field chain are the context's.
class TextBoxEx : public FieldWrapper {
    Q_OBJECT
public:
    explicit TextBoxEx(QObject* parent = nullptr);
    ~TextBoxEx() override;

    // Rounds and formats the numeric text box c by its number format and the
    // options, empties it when its text is no number, and returns its text
    // afterwards. The text is written only when it differs. c is any text box.
    static QString Recalc(QLineEdit* c, const DataFormat& format, int fRoundLength, AreaRounding fRoundArea);

    ControlKind kind() const override { return ControlKind::TextBox; }
    QVariant value() const override;
    bool setValue(const QVariant& value) override;
    void load(const FieldValue* stored) override;

    // A picture file read for a picture field: its image, or a null image and
    // why it cannot be drawn, in the user's words (no file, not a regular file,
    // larger than the image reader's limit, damaged or cut short, a format the
    // reader does not know). An empty path gives a null image and no problem.
    struct Picture {
        QImage image;
        QString problem;
    };
    static Picture ReadPicture(const QString& path);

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
