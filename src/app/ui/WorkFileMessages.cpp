#include "app/ui/WorkFileMessages.h"

#include "platform/ui/MessageBox.h"

#include <QDebug>

namespace q3 {

void ShowWorkFileError(QWidget* parent, const WorkFileResult& result)
{
    if (result.ok)
        return;
    qWarning().noquote() << "work file:" << result.detail;
    MessageBox::Request request;
    request.text = result.message;
    request.title = MessageBox::applicationTitle();
    request.buttons = MessageBox::Buttons::Ok;
    request.icon = MessageBox::Icon::Critical;
    MessageBox::show(parent, request);
}

bool SerializeDocuments(QWidget* parent, DocumentSet& set, const QString& fileName)
{
    const WorkFileResult result = SerializeDocuments(set, fileName);
    ShowWorkFileError(parent, result);
    return result.ok;
}

bool InitializeDocuments(QWidget* parent, DocumentSet& set, const QString& fileName)
{
    const WorkFileResult result = InitializeDocuments(set, fileName);
    ShowWorkFileError(parent, result);
    return result.ok;
}

} // namespace q3
