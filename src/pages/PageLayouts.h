#pragma once

#include "pages/LayoutLoader.h"
#include "pages/PageLayout.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace q3 {

// The page layouts of the program by page name: the compiled-in data files,
// loaded on first use, plus any layout added for tests.
class PageLayouts {
public:
    static PageLayouts& instance();

    // Null when no layout has that name. A compiled-in file is read the first
    // time one of its pages is asked for, so start-up reads only what it shows.
    const PageLayout* find(const QString& name) const;
    // Page names in load order (pages in file order); reads every file.
    QStringList names() const;
    // Every layout; reads every file.
    const std::deque<PageLayout>& layouts() const;
    // Problems met while loading the compiled-in files; reads every file.
    const QStringList& errors() const;

    // Adds or replaces a layout.
    void add(PageLayout layout);
    // Adds every page of a layout file; false when it held an error.
    bool loadFile(const QString& path, QStringList* errors);
    bool loadData(const QByteArray& json, const QString& source, QStringList* errors);

private:
    PageLayouts();
    void loadCompiledFile(qsizetype file) const;
    void loadAll() const;
    const PageLayout* findLoaded(const QString& name) const;

    struct CompiledFile {
        QString path;
        bool loaded = false;
    };

    // Filled on demand by the const look-ups.
    mutable std::deque<PageLayout> layouts_; // a deque: pointers stay valid as pages are added
    mutable QHash<QString, size_t> index_;
    mutable QStringList errors_;
    mutable std::vector<CompiledFile> files_;
    QHash<QString, qsizetype> fileOfPage_;
    LayoutBlocks blocks_;
    HelpLines helpLines_;
};

} // namespace q3
