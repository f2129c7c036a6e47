#pragma once

#include "pages/PageLayout.h"
#include "printing/SheetBands.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace q3 {

// The print faces: values and labels in Mincho, check marks in Gothic.
inline constexpr char16_t PrintMinchoFont[] = u"IPAex明朝";
inline constexpr char16_t PrintGothicFont[] = u"IPAexゴシック";

// A cell of a sheet: control `control` of section `section`.
struct SheetCell {
    int section = 0;
    int control = 0;
};

// A template sheet drawn from page layouts: the labels, lines and fields of its
// pages stacked top to bottom, one variable "**" + id per field and picture
// (a field shown twice on the sheet has two cells).
class TemplateSheet {
public:
    TemplateSheet() = default;
    TemplateSheet(QString name, const std::vector<const PageLayout*>& pages);

    const QString& name() const { return name_; }
    int width() const { return width_; }
    // The right edge of the rightmost control printed, twips.
    int contentWidth() const { return contentWidth_; }
    int height() const { return height_; }
    const std::vector<SheetSection>& sections() const { return sections_; }
    // Its bands, the room of its texts and its repeated blocks.
    const SheetBands& bands() const { return bands_; }
    const std::vector<const PageLayout*>& pages() const { return pages_; }

    bool hasVariable(const QString& name) const { return cells_.contains(name); }
    // The cells of a variable, in sheet order; empty when the sheet has none.
    QList<SheetCell> cells(const QString& name) const { return cells_.value(name); }
    const ControlLayout& control(const SheetCell& cell) const;
    // The cell's place on the sheet, twips.
    QRect rect(const SheetCell& cell) const;

    // Whether a control is drawn on paper: not hidden, not marked screen-only,
    // no command button and no picture field's path.
    static bool printed(const ControlLayout& c);
    // The sheet cut into paper pages of at most pageHeight twips: the tops of
    // the pages. A cut never passes through a text or a picture; only a single
    // item taller than a page is cut.
    QList<int> pageTops(int pageHeight) const;

private:
    QString name_;
    int width_ = 0;
    int contentWidth_ = 0;
    int height_ = 0;
    std::vector<const PageLayout*> pages_;
    std::vector<SheetSection> sections_;
    SheetBands bands_;
    QHash<QString, QList<SheetCell>> cells_;
};

struct MadePages;
class TemplateLibrary;

// The 【1.番号】 of a fifth face as its floor's own field on a sheet of two
// floors: S + the page name without "Sub" + 001 (Sub002008010 → S002008010001);
// "" for a page that is no fifth face.
QString FloorNumberId(const QString& pageName);

// A page a library may draw sheets from: its name and tag, known before its
// layout is read.
struct TemplatePage {
    QString name;
    QString tag;
    bool operator==(const TemplatePage&) const = default;
};

// One page of a sheet as a book plans it: a page by name (in a 計画通知 book
// as that style shows it, unless relabel is off), or the excerpt of a page's
// rows that show ids, named the page's name + excerpt.
struct SheetPage {
    QString name;
    bool relabel = true;
    QString excerpt;
    QStringList ids;
    bool outlineLead = false; // the excerpt starts with the 【建築物概要】 heading and the work's name
    bool floorNumber = false; // a fifth face whose 【1.番号】 is its floor's own (S002007 + page + 001)
    bool operator==(const SheetPage& other) const
    {
        return name == other.name && relabel == other.relabel && excerpt == other.excerpt
            && floorNumber == other.floorNumber;
    }
};

// A template book: which sheets it has, and of which pages; a sheet is made
// when first asked for and kept.
class TemplateBook {
public:
    // The sheets by name with their pages, drawn from library.
    using Plans = QHash<QString, std::vector<SheetPage>>;
    TemplateBook(QString name, Plans plans, const TemplateLibrary& library, bool planNotice);
    ~TemplateBook();

    const QString& name() const { return name_; }
    // Every sheet of the book, in no particular order; none is made.
    QStringList sheetNames() const { return plans_.keys(); }
    bool hasSheet(const QString& sheetName) const { return plans_.contains(sheetName); }
    // The sheet, made when first asked for; null when the book has none.
    const TemplateSheet* sheet(const QString& sheetName) const;
    // The fields of the rows a sheet carries from pages of other faces (the
    // 【建築物概要】 of a first face, the 計画通知 number), in sheet order: a
    // print collects their values with the sheet. Empty for a sheet the book
    // lacks or that carries none.
    std::vector<const ControlLayout*> carriedFields(const QString& sheetName) const;

private:
    // The layouts of a sheet's pages, null where a page has none.
    std::vector<const PageLayout*> layouts(const std::vector<SheetPage>& plan) const;

    QString name_;
    Plans plans_;
    const TemplateLibrary& library_;
    bool planNotice_ = false;
    mutable QHash<QString, std::shared_ptr<const TemplateSheet>> made_;
};

// The template books of the program, drawn from the page layouts: every page
// whose Tag names a sheet id gives that sheet in the book of its document
// ("SUB" + document, "PLN" + document for the 計画通知 side; document 002 one
// book per authority edition, SUB002J/T/O/N/K). An edition's own page gives
// the sheet id followed by the authority word ("KS001_01Tokyo"). A page and its
// continuation share their sheet; the owner-count sheets (KS001_0n, KS003_0n)
// come from the page for n owners; some sheets join two (KS005, the Tokyo floor
// pairs, the Kobe building pairs, the Nagoya and Kobe demolition notice).
// Building sheets exist for building 1 only: the driver prints every building
// there. The 計画通知 books show the captions the 計画通知 style gives the
// pages (PlanNotice). A book is planned from the pages' names and tags when
// first asked for; each of its sheets reads the layouts of its own pages when
// it is first asked for. Used from one thread.
class TemplateLibrary {
public:
    // Over these layouts, which must outlive the library.
    explicit TemplateLibrary(std::vector<const PageLayout*> pages);
    // Over the named pages; find gives a page's layout (null when it has none),
    // which must outlive the library.
    using PageFinder = std::function<const PageLayout*(const QString& name)>;
    TemplateLibrary(std::vector<TemplatePage> pages, PageFinder find);
    ~TemplateLibrary();
    // The library over the program's compiled-in page layouts, made once: the
    // pages and tags from the index the build writes of them (SheetIndex), each
    // layout read from the program's registry when a sheet needs it.
    static std::shared_ptr<const TemplateLibrary> compiled();

    // Null when no page gives a sheet of that book.
    const TemplateBook* book(const QString& name) const;

    const std::vector<TemplatePage>& pages() const { return pages_; }
    // The layout a sheet draws for one of its pages, after pages that show the
    // work's name when workShown; null when it has none.
    const PageLayout* layout(const SheetPage& page, bool planNotice, bool workShown = false) const;

private:
    std::vector<TemplatePage> pages_;
    PageFinder find_;
    std::unique_ptr<MadePages> made_; // pages made for the sheets, kept for the books
    mutable QHash<QString, std::shared_ptr<TemplateBook>> books_;
};

} // namespace q3
