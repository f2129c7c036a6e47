#include "commands/ui/WorkFileMessages.h"

#include "platform/ui/MessageBox.h"

#include <QDebug>
#include <QProgressDialog>

#include <memory>

namespace q3 {
namespace {

// A read shorter than this shows no progress.
constexpr int kProgressDelay = 500;
// The steps of the progress bar over the file.
constexpr int kProgressSteps = 1000;

int& progressDelay()
{
    static int delay = kProgressDelay;
    return delay;
}

} // namespace

void setReadProgressDelayForTests(int milliseconds)
{
    progressDelay() = milliseconds < 0 ? kProgressDelay : milliseconds;
}

void ShowWorkFileError(QWidget* parent, const WorkFileResult& result)
{
    if (result.ok || result.cancelled)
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

WorkFileResult InitializeDocuments(QWidget* parent, DocumentSet& set, const QString& fileName)
{
    // Made at the read's first report; it shows itself once the read has
    // lasted the delay, and from then on lets the cancel button be pressed.
    std::unique_ptr<QProgressDialog> dialog;
    const auto progress = [&](qint64 done, qint64 total) {
        if (!dialog) {
            dialog = std::make_unique<QProgressDialog>(QStringLiteral("ファイルを読み込んでいます..."),
                QStringLiteral("キャンセル"), 0, kProgressSteps, parent);
            dialog->setObjectName(QStringLiteral("frmReadProgress"));
            dialog->setWindowTitle(MessageBox::applicationTitle());
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->setAutoClose(false);
            dialog->setAutoReset(false);
            dialog->setMinimumDuration(progressDelay());
            dialog->setValue(0);
        }
        if (total > 0)
            dialog->setValue(static_cast<int>(done * kProgressSteps / total));
        return !dialog->wasCanceled();
    };
    const WorkFileResult result = InitializeDocuments(set, fileName, nullptr, progress);
    dialog.reset();
    ShowWorkFileError(parent, result);
    return result;
}

} // namespace q3
