#pragma once

#include <QWidget>

class QTextBrowser;

namespace q3 {

// The in-program viewer of the installed HTML pages, shown when the desktop
// cannot open a page. Pages are code page 932; links to other local pages
// open in the viewer, links to the web in the desktop's browser.
class HtmlViewer : public QWidget {
    Q_OBJECT
public:
    explicit HtmlViewer(QWidget* parent = nullptr);

    // Shows the page; a page that is missing or unreadable shows its path.
    void open(const QString& path);
    QString path() const { return path_; }
    QTextBrowser* browser() const { return browser_; }

    // The installed page index.html of folder ("HELP", "HTML").
    static QString indexPath(const QString& folder);

private:
    QTextBrowser* browser_;
    QString path_;
};

} // namespace q3
