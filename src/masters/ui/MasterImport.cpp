#include "masters/ui/MasterImport.h"

#include "masters/MasterTable.h"
#include "platform/ui/MessageBox.h"

namespace q3 {

int ImportMaster(const QString& path, QWidget* parent, QString* error)
{
    const auto confirm = [parent](const QString& question) {
        MessageBox::Request request;
        request.text = question;
        request.title = MessageBox::applicationTitle();
        request.buttons = MessageBox::Buttons::OkCancel;
        request.icon = MessageBox::Icon::None;
        request.defaultAnswer = MessageBox::Answer::Ok;
        return MessageBox::show(parent, request) == MessageBox::Answer::Ok;
    };
    return ImportMasterFile(path, confirm, error);
}

} // namespace q3
