#include "fields/ui/FieldServices.h"

#include "app/DocumentSet.h"
#include "app/ui/frmMain.h"

#include <QWidget>

namespace q3 {

namespace {

FieldServices* overridden = nullptr;

// The services of the first loaded main window.
class MainWindowServices final : public FieldServices {
public:
    void SetDirty(QWidget* sender, const FieldValue& value) override
    {
        if (frmMain* w = frmMain::instance())
            w->SetDirty(sender, value);
    }
    bool SetDirtyFromName(const QString& id, const FieldValue& value) override
    {
        frmMain* w = frmMain::instance();
        return w && w->SetDirtyFromName(id, value);
    }
    QString GetDirtyFromName(const QString& id) const override
    {
        frmMain* w = frmMain::instance();
        return w ? w->GetDirtyFromName(id) : QString();
    }
    void TrackScroll(int left, int top, int width, int height) override
    {
        if (frmMain* w = frmMain::instance())
            w->TrackScroll(left, top, width, height);
    }
    void DoScroll(int delta) override
    {
        if (frmMain* w = frmMain::instance())
            w->DoScroll(delta);
    }
    void SetStatusBarText(const QString& text) override
    {
        if (frmMain* w = frmMain::instance())
            w->SetStatusBarText(text);
    }
    int RoundLength() const override
    {
        frmMain* w = frmMain::instance();
        return w ? w->document().options().RoundLength : DocumentOptions().RoundLength;
    }
    int RoundArea() const override
    {
        frmMain* w = frmMain::instance();
        return w ? w->document().options().RoundArea : DocumentOptions().RoundArea;
    }
};

} // namespace

FieldServices* FieldServices::current()
{
    if (overridden)
        return overridden;
    static MainWindowServices mainWindow;
    return frmMain::instance() ? &mainWindow : nullptr;
}

void FieldServices::setCurrent(FieldServices* services)
{
    overridden = services;
}

DocumentFieldServices::DocumentFieldServices(DocumentSet& set)
    : set_(set)
{
}

void DocumentFieldServices::SetDirty(QWidget* sender, const FieldValue& value)
{
    if (sender)
        set_.SetDirtyFromName(sender->objectName(), value);
}

bool DocumentFieldServices::SetDirtyFromName(const QString& id, const FieldValue& value)
{
    return set_.SetDirtyFromName(id, value);
}

QString DocumentFieldServices::GetDirtyFromName(const QString& id) const
{
    return set_.GetDirtyFromName(id);
}

int DocumentFieldServices::RoundLength() const
{
    return set_.options().RoundLength;
}

int DocumentFieldServices::RoundArea() const
{
    return set_.options().RoundArea;
}

} // namespace q3
