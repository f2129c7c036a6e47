#pragma once

#include "pages/LayoutLoader.h"
#include "pages/PackedLayouts.h"
#include "pages/PageLayout.h"

#include <QHash>
#include <QIODevice>
#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace q3 {

// The page layouts of the program by page name: the compiled-in data files,
// loaded on first use, plus any layout added for tests.
//
// The build writes an index of the compiled-in files with every page built
// (PackedLayouts): with it, no layout file is parsed at run time, start-up
// reads only which pages there are, and a page's first look-up reads its
// layout from the index. Without the index every file is read at once.
//
// The look-ups build pages on demand under the registry's own lock, so any
// thread may call them. A page found stays where it is; what layouts() and
// errors() return is read while no other thread adds pages.
class PageLayouts {
public:
    // The program's registry: the one installed, else one made on first use.
    static PageLayouts& instance();
    // Makes layouts the program's registry (one start-up filled on a worker);
    // false, and layouts dropped, when the program's registry is in use already.
    static bool install(std::unique_ptr<PageLayouts> layouts);
    // A registry of its own over the compiled-in files (instance() is the program's).
    PageLayouts();
    // The same, reading every file rather than the index (as the index is made).
    struct ReadEveryFile { };
    explicit PageLayouts(ReadEveryFile);

    // Null when no layout has that name. A compiled-in page is built the first
    // time it is asked for, so start-up builds only what it shows.
    const PageLayout* find(const QString& name) const;
    // Page names: the compiled-in pages in file order, then those added; builds every page.
    QStringList names() const;
    // Every layout; builds every page.
    const std::deque<PageLayout>& layouts() const;
    // Problems met while loading the compiled-in files; builds every page.
    const QStringList& errors() const;

    // Adds or replaces a layout.
    void add(PageLayout layout);
    // Adds every page of a layout file; false when it held an error.
    bool loadFile(const QString& path, QStringList* errors);
    bool loadData(const QByteArray& json, const QString& source, QStringList* errors);

    // Writes the index of the compiled-in files, every page built; false when the device fails.
    bool writeIndex(QIODevice* device) const;
    // Whether the pages were found through the index.
    bool fromIndex() const { return fromIndex_; }

private:
    // Run by the constructors.
    bool readIndex();
    void readEveryFile();
    // Run with mutex_ held (the constructors need none).
    void readFile(qsizetype file) const;
    // Every file of help lines and blocks.
    void readSharedFiles() const;
    void build(qsizetype compiled) const;
    void loadAll() const;
    const PageLayout* findLoaded(const QString& name) const;
    void insert(PageLayout layout) const;

    struct CompiledFile {
        QString source;
        bool blocks = false; // holds blocks
        bool helpLines = false; // holds help lines
        bool read = false;
        QJsonArray families; // the file's "pages", once read
    };
    struct CompiledPage {
        qsizetype file = 0;
        LayoutLoader::FamilyMember member; // its family, when read from the files
        qint32 record = -1; // its layout in the index
        bool tried = false; // built, or failed with its errors reported
    };

    mutable std::mutex mutex_; // guards what the look-ups fill on demand
    bool fromIndex_ = false;
    mutable std::vector<CompiledFile> files_; // every compiled-in file, in name order
    // Filled on demand by the const look-ups.
    mutable std::vector<CompiledPage> compiled_; // in file order
    mutable QHash<QString, qsizetype> compiledIndex_;
    mutable std::deque<PageLayout> layouts_; // a deque: pointers stay valid as pages are added
    mutable QHash<QString, size_t> index_;
    mutable QStringList errors_;
    mutable LayoutBlocks blocks_;
    mutable HelpLines helpLines_;
    PackedLayouts packed_; // the index; read under mutex_
};

} // namespace q3
