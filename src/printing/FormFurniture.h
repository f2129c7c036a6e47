#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace q3 {

// A ruled box of a form that the authority fills in: its caption ("※受付欄")
// and the fixed texts printed inside it, one a line.
struct FormBox {
    QString caption;
    QStringList lines;
    bool operator==(const FormBox&) const = default;
};

// What the paper form of one sheet kind has and its entry pages lack: the
// 様式 line, the title, the face heading and section title, the declaration
// sentences under the title, and the authority's boxes (rows of boxes that
// share the sheet's width), above the page's content or at the face's foot;
// and the labels of the entry pages that the paper words otherwise.
struct FormFurniture {
    enum class Where { Top, Bottom };

    QString sheet; // the sheet-id family: "KS003", "KS012", "O008"
    QString edition; // "Tokyo", "Osaka", "Nagoya", "Kobe"; "" for the common form
    QString form;
    QString title;
    QString face;
    QString section;
    QStringList declaration;
    std::vector<std::vector<FormBox>> boxes;
    Where where = Where::Top;
    QHash<QString, QString> captions; // a label's caption on the page → its text on paper
    bool operator==(const FormFurniture&) const = default;
};

// The table of form furniture (data/printing/forms.json, its format in the
// file's README): one entry per sheet family and edition.
class FormTable {
public:
    // Reads a table; every fault found is added to *errors as "source: message",
    // and an entry with a fault is left out. True when the table held none.
    bool load(const QByteArray& json, const QString& source, QStringList* errors);

    // The compiled-in table, read once.
    static const FormTable& compiled();

    // The entry of a sheet of a template book ("KS003_02", "KS006Tokyo",
    // "KS012_01_05Tokyo", "O008_01"): the entry of its family for the
    // authority word the name ends with, else the common entry; null for none.
    const FormFurniture* find(const QString& sheetName) const;

    // The family and the authority word of a sheet name: "KS012_01_05Tokyo"
    // gives "KS012" and "Tokyo", "N004" gives "N004" and "".
    static QString familyOf(const QString& sheetName, QString* edition);

    const std::vector<FormFurniture>& entries() const { return entries_; }

private:
    std::vector<FormFurniture> entries_;
    QHash<QString, qsizetype> index_; // family + "/" + edition
};

} // namespace q3
