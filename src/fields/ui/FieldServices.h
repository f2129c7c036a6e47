#pragma once

#include "app/FieldValueStore.h"

#include <QString>

class QWidget;

namespace q3 {

class DocumentSet;

// The main-window services that field wrappers call: value reporting, focus
// reporting, the wheel and the rounding options. Wrappers reach them through
// current(); when there is none (start-up, a page built without a window) the
// calls are passed over.
class FieldServices {
public:
    virtual ~FieldServices() = default;

    virtual void SetDirty(QWidget* sender, const FieldValue& value) = 0;
    virtual bool SetDirtyFromName(const QString& id, const FieldValue& value) = 0;
    virtual QString GetDirtyFromName(const QString& id) const = 0;
    // A field's place in its page, in twips.
    virtual void TrackScroll(int left, int top, int width, int height) = 0;
    // One wheel turn: 120 a notch, positive away from the user.
    virtual void DoScroll(int delta) = 0;
    virtual void SetStatusBarText(const QString& text) = 0;
    virtual int RoundLength() const = 0;
    virtual int RoundArea() const = 0;

    // The services set with setCurrent, else those of the first loaded main
    // window; null when there are neither.
    static FieldServices* current();
    // Replaces the main window's services (tools, tests); null puts them back.
    static void setCurrent(FieldServices* services);
};

// Services over a document set without a window: values go to the set's store,
// focus and wheel go nowhere. For pages built off screen.
class DocumentFieldServices : public FieldServices {
public:
    explicit DocumentFieldServices(DocumentSet& set);

    void SetDirty(QWidget* sender, const FieldValue& value) override;
    bool SetDirtyFromName(const QString& id, const FieldValue& value) override;
    QString GetDirtyFromName(const QString& id) const override;
    void TrackScroll(int, int, int, int) override { }
    void DoScroll(int) override { }
    void SetStatusBarText(const QString& text) override { statusText_ = text; }
    int RoundLength() const override;
    int RoundArea() const override;

    QString statusBarText() const { return statusText_; }

private:
    DocumentSet& set_;
    QString statusText_;
};

} // namespace q3
