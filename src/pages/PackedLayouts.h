#pragma once

#include "pages/PageLayout.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <vector>

namespace q3 {

// The compiled-in layouts as the build packs them: every page built, in
// numbers and a table of texts, so that a page is read at run time without
// parsing or expanding anything. The index tool writes it from the layout
// files; PageLayouts reads its pages one by one.
class PackedLayouts {
public:
    struct File {
        QString source;
        bool blocks = false; // holds blocks
        bool helpLines = false; // holds help lines
    };
    struct Page {
        QString name;
        qint32 file = 0; // in the files
        qint32 record = 0; // where its layout starts, for read()
    };
    struct Source {
        qint32 file = 0;
        const PageLayout* layout = nullptr;
    };

    // Writes the files and the pages in their order; false when the device fails.
    static bool write(QIODevice* device, const std::vector<File>& files, const std::vector<Source>& pages);

    // Reads the files and pages of data, which must stay unchanged while this
    // is used; false when data is not a pack of this version.
    bool open(const QByteArray& data, std::vector<File>* files, std::vector<Page>* pages);
    // The layout of a page of the pages open() gave; false when the pack is
    // damaged there. The texts read are kept for the next pages, so calls must
    // not overlap.
    bool read(qint32 record, PageLayout* layout) const;

private:
    class Reader;
    // Text i, decoded once; *ok is set false when there is no such text.
    QString text(qint32 i, bool* ok) const;

    QByteArray data_;
    qsizetype offsets_ = 0; // byte position of the texts' offsets
    qsizetype texts_ = 0; // byte position of the texts
    qsizetype records_ = 0; // byte position of the layouts
    qint32 textCount_ = 0;
    mutable std::vector<QString> decoded_; // the texts met so far, by number
};

} // namespace q3
