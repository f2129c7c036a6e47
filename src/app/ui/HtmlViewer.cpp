#include "app/ui/HtmlViewer.h"

#include "platform/Codec932.h"
#include "platform/Enviroment.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace q3 {
namespace {

// Local pages are read as code page 932; other resources as the browser reads them.
class Cp932Browser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::HtmlResource && name.isLocalFile()) {
            const QString suffix = QFileInfo(name.toLocalFile()).suffix().toLower();
            if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
                return readPage(name.toLocalFile());
        }
        return QTextBrowser::loadResource(type, name);
    }

    static QString readPage(const QString& path)
    {
        QFile file(path);
        QString text;
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || !Cp932::decode(file.readAll(), &text))
            return QStringLiteral("<p>%1</p>").arg(QDir::toNativeSeparators(path).toHtmlEscaped());
        return text;
    }
};

} // namespace

HtmlViewer::HtmlViewer(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , browser_(new Cp932Browser(this))
{
    setObjectName(QStringLiteral("HtmlViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("QUENDRA3") : title);
    });
    resize(720, 540);
}

void HtmlViewer::open(const QString& path)
{
    path_ = path;
    browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
}

QString HtmlViewer::indexPath(const QString& folder)
{
    QString dir = AppPaths::installedDataDir();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + folder + QStringLiteral("/index.html");
}

} // namespace q3
