#pragma once

#include "pages/PageLayout.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace q3 {

// Reads page layout files (data/pages/README.md describes the format): expands
// page families over their parameters, places controls that carry no
// coordinates in rows and gives tab positions to controls that state none.
// Named blocks of controls that pages of any layout file use with parameters.
using LayoutBlocks = QHash<QString, QJsonObject>;
// The help line of a command button by its caption, for buttons that state none.
using HelpLines = QHash<QString, QString>;

namespace LayoutLoader {

// The names of the pages a layout file makes, without building them.
bool pageNames(const QByteArray& json, const QString& source, QStringList* names, QStringList* errors);

// Parses one layout file and appends its pages. Every problem found is added to
// *errors as "source: page: message"; a page with an error is left out.
// Its pages may use its own blocks and those of shared, and take the help lines
// of helpLines (without it, the file's own). True when the file held no error.
bool parse(const QByteArray& json, const QString& source, std::vector<PageLayout>* pages, QStringList* errors,
    const LayoutBlocks* shared = nullptr, const HelpLines* helpLines = nullptr);

// Adds the blocks of one layout file; false on a fault or a name defined twice.
bool collectBlocks(const QByteArray& json, const QString& source, LayoutBlocks* blocks, QStringList* errors);
// Adds the help-line table of one layout file; false on a fault or a caption given twice.
bool collectHelpLines(const QByteArray& json, const QString& source, HelpLines* lines, QStringList* errors);

// Estimated width in twips of text in the page font (9 point): full-width
// characters 180, half-width ones 100 (half-width katakana 90).
int textWidth(const QString& text);

} // namespace LayoutLoader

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
