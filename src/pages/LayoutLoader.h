#pragma once

#include "pages/LayoutTemplate.h"
#include "pages/PageLayout.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace q3 {

// Reads page layout files (data/pages/README.md describes the format): expands
// page families over their parameters (LayoutTemplate), places controls that
// carry no coordinates in rows (RowPlacement) and gives tab positions to
// controls that state none. PageLayouts serves the compiled-in files.

// Named blocks of controls that pages of any layout file use with parameters.
using LayoutBlocks = QHash<QString, QJsonObject>;
// The help line of a command button by its caption, for buttons that state none.
using HelpLines = QHash<QString, QString>;

namespace LayoutLoader {

// One page of a layout file: its name, the family it belongs to (its index in
// the file's "pages") and the family's parameters for it.
struct FamilyMember {
    QString name;
    qsizetype family = 0;
    LayoutParams params;
};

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

// The steps of parse, for a reader that builds pages one by one: the file read
// once, its blocks, help lines and pages, then any one page built.
std::optional<QJsonObject> readDocument(const QByteArray& json, const QString& source, QStringList* errors);
bool addBlocks(const QJsonObject& doc, const QString& source, LayoutBlocks* blocks, QStringList* errors);
bool addHelpLines(const QJsonObject& doc, const QString& source, HelpLines* lines, QStringList* errors);
// The pages of the document in file order, without building them.
bool members(const QJsonObject& doc, const QString& source, std::vector<FamilyMember>* out, QStringList* errors);
// Builds the page of one family member; its problems are added to *errors.
bool buildPage(const QJsonObject& family, const LayoutParams& params, const QString& source, const LayoutBlocks* blocks,
    const HelpLines* helpLines, PageLayout* layout, QStringList* errors);

} // namespace LayoutLoader

} // namespace q3

// Most users of the layouts want the registry of the compiled-in files.
#include "pages/PageLayouts.h"
