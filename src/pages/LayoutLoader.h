#pragma once

#include "pages/PageLayout.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace q3 {

// Reads page layout files (data/pages/README.md describes the format): expands
// page families over their parameters, places controls that carry no
// coordinates in rows and gives tab positions to controls that state none.
// Named blocks of controls that pages of any layout file use with parameters.
using LayoutBlocks = QHash<QString, QJsonObject>;

namespace LayoutLoader {

// Parses one layout file and appends its pages. Every problem found is added to
// *errors as "source: page: message"; a page with an error is left out.
// Its pages may use its own blocks and those of shared. True when the file held
// no error.
bool parse(const QByteArray& json, const QString& source, std::vector<PageLayout>* pages, QStringList* errors,
    const LayoutBlocks* shared = nullptr);

// Adds the blocks of one layout file; false on a fault or a name defined twice.
bool collectBlocks(const QByteArray& json, const QString& source, LayoutBlocks* blocks, QStringList* errors);

// Estimated width in twips of text in the page font (9 point): full-width
// characters 180, half-width ones 100 (half-width katakana 90).
int textWidth(const QString& text);

} // namespace LayoutLoader

// The page layouts of the program by page name: the compiled-in data files,
// loaded on first use, plus any layout added for tests.
class PageLayouts {
public:
    static PageLayouts& instance();

    // Null when no layout has that name.
    const PageLayout* find(const QString& name) const;
    // Page names in load order (files by name, pages in file order).
    QStringList names() const;
    const std::vector<PageLayout>& layouts() const { return layouts_; }
    // Problems met while loading the compiled-in files.
    const QStringList& errors() const { return errors_; }

    // Adds or replaces a layout.
    void add(PageLayout layout);
    // Adds every page of a layout file; false when it held an error.
    bool loadFile(const QString& path, QStringList* errors);
    bool loadData(const QByteArray& json, const QString& source, QStringList* errors);

private:
    PageLayouts();

    std::vector<PageLayout> layouts_;
    QHash<QString, size_t> index_;
    LayoutBlocks blocks_;
    QStringList errors_;
};

} // namespace q3
