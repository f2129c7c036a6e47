#include "printing/TemplateBooks.h"

#include "catalogue/DocumentCatalogue.h"
#include "pages/LayoutLoader.h"
#include "pages/PlanNotice.h"
#include "printing/SheetIndex.h"

#include <QMap>

#include <algorithm>
#include <map>
#include <optional>

namespace q3 {

// Pages the library makes for its sheets: the 計画通知 style's relabelled
// copies of the layouts and the excerpts of layouts that other sheets carry,
// kept where they stay put for the books' lifetime.
struct MadePages {
    std::deque<PageLayout> pages;
    QHash<const PageLayout*, const PageLayout*> planNotice;
    QHash<const PageLayout*, const PageLayout*> floorNumbers;
    QHash<QString, const PageLayout*> excerpts;

    // The rows of source that show the fields ids (each with the headings
    // right above it), in their order on source, below the controls lead
    // (placed from the top); a page of its own, named source's name + suffix.
    const PageLayout* excerpt(
        const PageLayout& source, const QStringList& ids, const QString& suffix, const std::vector<ControlLayout>& lead)
    {
        const QString name = source.name + suffix;
        if (const PageLayout* held = excerpts.value(name))
            return held;
        const SheetBands bands({SheetSection{&source, 0}});
        const std::vector<SheetBand>& b = bands.bands();
        std::vector<bool> take(b.size(), false);
        for (const QString& id : ids) {
            const int at = bands.bandOf(0, source.indexOf(id));
            if (at < 0)
                continue;
            take[size_t(at)] = true;
            for (int k = at - 1; k >= 0 && k >= at - 2 && b[size_t(k)].heading; --k)
                take[size_t(k)] = true;
        }
        PageLayout page;
        page.name = name;
        page.width = source.width;
        page.tag = source.tag;
        page.source = source.source;
        int y = 0;
        for (const ControlLayout& c : lead) {
            page.controls.push_back(c);
            y = std::max(y, c.geometry.top() + c.geometry.height());
        }
        int previous = -1;
        for (size_t k = 0; k < b.size(); ++k) {
            if (!take[k])
                continue;
            y += previous >= 0 && size_t(previous) + 1 == k ? b[k].top - b[size_t(previous)].bottom : 120;
            const int dy = y - b[k].top;
            for (const int i : b[k].controls) {
                ControlLayout c = source.controls[size_t(i)];
                c.geometry.translate(0, dy);
                page.controls.push_back(c);
            }
            y += b[k].bottom - b[k].top;
            previous = int(k);
        }
        page.height = y + 240;
        pages.push_back(std::move(page));
        excerpts.insert(name, &pages.back());
        return &pages.back();
    }

    // The fifth face with its 【1.番号】 as its floor's own field, S002007 +
    // the floor's page + 001: on a sheet of two floors each floor shows the
    // building's number with its own values, and a floor the building lacks
    // shows none.
    const PageLayout* floorNumbered(const PageLayout* p)
    {
        const auto it = floorNumbers.constFind(p);
        if (it != floorNumbers.cend())
            return *it;
        PageLayout copy = *p;
        const QString own = FloorNumberId(p->name);
        for (ControlLayout& c : copy.controls) {
            if (c.name == QLatin1String("S002007001001") && !own.isEmpty())
                c.name = own;
        }
        pages.push_back(std::move(copy));
        floorNumbers.insert(p, &pages.back());
        return &pages.back();
    }

    // The page as the 計画通知 style shows it (the layout itself when no caption changes).
    const PageLayout* planNoticePage(const PageLayout* p)
    {
        const auto it = planNotice.constFind(p);
        if (it != planNotice.cend())
            return *it;
        PageLayout copy = *p;
        const PageLayout* out = p;
        if (PlanNotice::relabel(copy)) {
            pages.push_back(std::move(copy));
            out = &pages.back();
        }
        planNotice.insert(p, out);
        return out;
    }
};

namespace {

// Authority editions: the letter after "Sub" in a page name, the word the
// driver appends to a sheet name, the letter of the 確認申請書's book.
struct Edition {
    QChar pageLetter;
    const char* word;
    QChar bookLetter;
};

constexpr Edition kEditions[] = {
    {u'T', "Tokyo", u'T'},
    {u'O', "Osaka", u'O'},
    {u'N', "Nagoya", u'N'},
    {u'B', "Kobe", u'K'},
};

const Edition* editionOfPage(QChar letter)
{
    for (const Edition& e : kEditions) {
        if (e.pageLetter == letter)
            return &e;
    }
    return nullptr;
}

const Edition* editionOfBook(QChar letter)
{
    for (const Edition& e : kEditions) {
        if (e.bookLetter == letter)
            return &e;
    }
    return nullptr;
}

// Sheets whose id carries the owner count: the page for n owners gives "_0n".
bool ownerCounted(const QString& id)
{
    return id == QLatin1String("KS001") || id == QLatin1String("KS003");
}

// Building sheets that the driver prints on building 1's sheet.
bool onBuildingOne(const QString& id)
{
    static const char* const kFamilies[] = {"KS010_", "KS011_", "KS012_", "KT004_", "KT005_", "KT006_"};
    for (const char* f : kFamilies) {
        if (id.startsWith(QLatin1String(f)))
            return true;
    }
    return false;
}

// One page of a book: its sheet id, its edition (null: common) and its place
// among the pages of the same sheet (the page name without the edition letter).
struct BookPage {
    QString name;
    QString id;
    const Edition* edition = nullptr;
    QString slot;
    int owners = 0; // the owner variant 1 to 3 of an owner-counted sheet
};

// Splits "Sub[T|O|N|B]ddd…" or "Plnddd…"; false for other names.
bool parsePageName(const QString& name, bool* plan, const Edition** edition, QString* document, QString* slot)
{
    *edition = nullptr;
    if (name.startsWith(QLatin1String("Pln")))
        *plan = true;
    else if (name.startsWith(QLatin1String("Sub")))
        *plan = false;
    else
        return false;
    qsizetype at = 3;
    if (!*plan && name.size() > 3 && !name.at(3).isDigit()) {
        *edition = editionOfPage(name.at(3));
        if (!*edition)
            return false;
        at = 4;
    }
    *document = name.mid(at, 3);
    if (document->size() != 3 || !std::all_of(document->begin(), document->end(), [](QChar c) { return c.isDigit(); }))
        return false;
    *slot = name.left(3) + name.mid(at);
    return true;
}

// The sheet id of a tag on one side: the 計画通知 side is the part after the
// first "/" when there is one.
QString tagSide(const QString& tag, bool planSide)
{
    const qsizetype slash = tag.indexOf(QLatin1Char('/'));
    if (planSide && slash >= 0)
        return tag.mid(slash + 1);
    return slash >= 0 ? tag.left(slash) : tag;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Which owner variant (_1, _2, _3) holds n owners: 1, 2 to 6, 7 and 8.
int ownerVariantFor(int n)
{
    return n <= 1 ? 1 : (n <= 6 ? 2 : 3);
}

// The 【建築物概要】 a first face carries: the work's name, then the rows of
// the third face that show 地名地番, 主要用途, 工事種別, 敷地面積, 建築面積,
// 延べ面積, 構造, 階数 and 最高の高さ.
QStringList outlineItems()
{
    return {QStringLiteral("S000004"), QStringLiteral("S002006040"), QStringLiteral("S002006042"),
        QStringLiteral("S002006035"), QStringLiteral("S002006049"), QStringLiteral("S002006068"),
        QStringLiteral("S002006078"), QStringLiteral("S002006074"), QStringLiteral("S002006072")};
}

// The 【建築物概要】 heading, then 【工事名称】 and the work's name unless
// the sheet shows that name already.
std::vector<ControlLayout> outlineLead(bool workName)
{
    const auto label = [](const QString& caption, const QRect& r) {
        ControlLayout c;
        c.kind = ControlKind::Label;
        c.caption = caption;
        c.geometry = r;
        return c;
    };
    ControlLayout heading = label(QStringLiteral("【建築物概要】"), QRect(240, 240, 3000, 240));
    heading.name = QStringLiteral("lblOutline");
    ControlLayout work = label(QStringLiteral("【工事名称】"), QRect(240, 600, 1800, 300));
    work.name = QStringLiteral("lblOutlineWork");
    ControlLayout name;
    name.kind = ControlKind::TextBox;
    name.name = QStringLiteral("S000003");
    name.geometry = QRect(2160, 600, 9600, 300);
    if (!workName)
        return {heading};
    return {heading, work, name};
}

const QString kWorkName = QStringLiteral("S000003");

// The page a sheet's plan names, as its name in a book.
QString planName(const SheetPage& p)
{
    return p.name + p.excerpt;
}

// Plans the sheets of one book from the library's pages' names and tags.
class BookMaker {
public:
    BookMaker(const std::vector<TemplatePage>& pages, const QString& bookName)
        : name_(bookName)
        , pages_(pages)
    {
        // "SUB002T", "PLN004": prefix, document, edition letter.
        if (bookName.size() < 6)
            return;
        const QString prefix = bookName.left(3);
        if (prefix != QLatin1String("SUB") && prefix != QLatin1String("PLN"))
            return;
        plan_ = prefix == QLatin1String("PLN");
        document_ = bookName.mid(3, 3);
        const QString letter = bookName.mid(6);
        perEdition_ = !plan_ && document_ == QLatin1String("002");
        if (perEdition_) {
            if (letter.size() != 1)
                return;
            if (letter != QLatin1String("J")) {
                only_ = editionOfBook(letter.front());
                if (!only_)
                    return;
            }
        } else if (!letter.isEmpty()) {
            return;
        }
        valid_ = true;
        collect();
    }

    std::unique_ptr<TemplateBook> make(const TemplateLibrary& library)
    {
        if (!valid_ || bookPages_.empty())
            return nullptr;
        plainSheets();
        editionSheets();
        joinedSheets();
        return std::make_unique<TemplateBook>(name_, std::move(plans_), library, plan_);
    }

private:
    void collect()
    {
        for (const TemplatePage& p : pages_) {
            bool plan = false;
            const Edition* edition = nullptr;
            QString document;
            QString slot;
            if (p.tag.isEmpty() || !parsePageName(p.name, &plan, &edition, &document, &slot))
                continue;
            if (document != document_ || (plan && !plan_))
                continue;
            if (perEdition_ && edition && edition != only_)
                continue;
            const QString id = tagSide(p.tag, plan_);
            if (id.isEmpty())
                continue;
            if ((document_ == QLatin1String("002")) && onBuildingOne(id) && id.mid(6, 2) != QLatin1String("01"))
                continue;
            BookPage bp{p.name, id, edition, slot, 0};
            if (ownerCounted(id) && slot.size() > 2 && slot.at(slot.size() - 2) == QLatin1Char('_'))
                bp.owners = slot.back().digitValue();
            bookPages_.push_back(bp);
        }
        std::stable_sort(
            bookPages_.begin(), bookPages_.end(), [](const BookPage& a, const BookPage& b) { return a.slot < b.slot; });
    }

    // The pages of sheet id for an edition (null: common): the edition's own
    // page of every place it has one, the common page elsewhere. owners > 0
    // picks the owner variant (the nearest there is).
    std::vector<SheetPage> pagesOf(const QString& id, const Edition* edition, int owners = 0) const
    {
        std::map<QString, const BookPage*> bySlot;
        for (const BookPage& bp : bookPages_) {
            if (bp.id != id || (bp.edition && bp.edition != edition))
                continue;
            const QString slot = owners > 0 ? QStringLiteral("owners") : bp.slot;
            auto it = bySlot.find(slot);
            if (it == bySlot.end()) {
                bySlot.emplace(slot, &bp);
                continue;
            }
            const BookPage* held = it->second;
            if (owners > 0) {
                // Prefer the edition's page, then the variant nearest to owners.
                const bool better = (bp.edition && !held->edition)
                    || (bool(bp.edition) == bool(held->edition)
                        && std::abs(bp.owners - owners) < std::abs(held->owners - owners));
                if (better)
                    it->second = &bp;
            } else if (bp.edition && !held->edition) {
                it->second = &bp;
            }
        }
        std::vector<SheetPage> out;
        for (const auto& [slot, bp] : bySlot) {
            SheetPage page;
            page.name = bp->name;
            out.push_back(page);
        }
        return out;
    }

    void add(const QString& sheetName, const std::vector<SheetPage>& pages)
    {
        if (pages.empty() || plans_.contains(sheetName))
            return;
        plans_.insert(sheetName, pages);
    }

    // Every sheet id under its own name (owner-counted ids with each count),
    // from the common pages; from an edition's page where no common page has it.
    void plainSheets()
    {
        QStringList ids;
        for (const BookPage& bp : bookPages_) {
            if (!ids.contains(bp.id))
                ids << bp.id;
        }
        for (const QString& id : ids) {
            const bool common = std::any_of(
                bookPages_.begin(), bookPages_.end(), [&](const BookPage& bp) { return bp.id == id && !bp.edition; });
            const Edition* edition = nullptr;
            if (!common) {
                for (const BookPage& bp : bookPages_) {
                    if (bp.id == id) {
                        edition = bp.edition;
                        break;
                    }
                }
            }
            addId(id, edition, QString());
        }
    }

    // The sheets of the editions' own pages, under id + the authority word
    // (not in the 計画通知 books, which are never asked with a word).
    void editionSheets()
    {
        if (plan_)
            return;
        for (const Edition& e : kEditions) {
            QStringList ids;
            for (const BookPage& bp : bookPages_) {
                if (bp.edition == &e && !ids.contains(bp.id))
                    ids << bp.id;
            }
            for (const QString& id : ids)
                addId(id, &e, QLatin1String(e.word));
        }
    }

    void addId(const QString& id, const Edition* edition, const QString& word)
    {
        if (ownerCounted(id)) {
            for (int n = 1; n <= 8; ++n)
                add(id + QStringLiteral("_0") + QString::number(n) + word, pagesOf(id, edition, ownerVariantFor(n)));
        } else {
            add(id + word, pagesOf(id, edition));
        }
    }

    // The pages of a sheet planned already, by name; the word's sheet when the
    // book has it, else the plain one.
    std::vector<SheetPage> made(const QString& id, const QString& word) const
    {
        if (const auto it = plans_.constFind(id + word); it != plans_.cend())
            return *it;
        return plans_.value(id);
    }

    void join(const QString& sheetName, const QString& first, const QString& second, const QString& word)
    {
        std::vector<SheetPage> pages = made(first, word);
        if (pages.empty())
            return;
        for (const SheetPage& p : made(second, word)) {
            if (std::find(pages.begin(), pages.end(), p) == pages.end())
                pages.push_back(p);
        }
        plans_.remove(sheetName);
        add(sheetName, pages);
    }

    // Sheets that carry two: the first face with the building outline (KS005,
    // first face and third face), the Tokyo fifth faces of two floors, the
    // Kobe construction-notice sheet of two buildings, and the Nagoya and Kobe
    // demolition notice on one sheet.
    void joinedSheets()
    {
        const QStringList words = plan_ ? QStringList{QString()}
                                        : QStringList{QString(), QStringLiteral("Tokyo"), QStringLiteral("Osaka"),
                                              QStringLiteral("Nagoya"), QStringLiteral("Kobe")};
        for (const QString& word : words) {
            if (!word.isEmpty() && perEdition_ && (!only_ || QLatin1String(only_->word) != word))
                continue;
            const std::vector<SheetPage> third = made(QStringLiteral("KS009"), word);
            for (int n = 1; n <= 8; ++n) {
                const QString count = QStringLiteral("_0") + QString::number(n);
                if (plans_.contains(QStringLiteral("KS003") + count + word) && !third.empty())
                    withOutline(QStringLiteral("KS005") + count + word, made(QStringLiteral("KS003") + count, word),
                        third.front());
            }
        }
        // The Osaka edition's first faces carry the outline of its third face,
        // its outline's first face that of its outline's second face.
        if (!plan_) {
            const QString osaka = QStringLiteral("Osaka");
            const auto outlineOf = [this](const char* pageName, const QString& sheet) {
                const std::optional<SheetPage> source = layoutNamed(QLatin1String(pageName));
                if (source && plans_.contains(sheet))
                    withOutline(sheet, plans_.value(sheet), *source);
            };
            if (document_ == QLatin1String("002") && only_ && QLatin1String(only_->word) == osaka) {
                for (int n = 1; n <= 8; ++n)
                    outlineOf("SubO002006", QStringLiteral("KS003_0") + QString::number(n) + osaka);
            }
            if (document_ == QLatin1String("006"))
                outlineOf("SubO002006", QStringLiteral("KS024") + osaka);
            if (document_ == QLatin1String("003"))
                outlineOf("SubO003005", QStringLiteral("KS013") + osaka);
        }
        // The 計画通知 number on the first faces of the inspection and completion notices.
        if (plan_) {
            for (const char* sheet : {"KT008", "KT016", "KT023"}) {
                const QString name = QLatin1String(sheet);
                std::optional<SheetPage> first = layoutNamed(QStringLiteral("Pln002001"));
                if (!plans_.contains(name) || !first)
                    continue;
                first->excerpt = QStringLiteral("Number");
                first->ids = {QStringLiteral("T002001001")};
                std::vector<SheetPage> pages{*first};
                const std::vector<SheetPage> own = plans_.value(name);
                pages.insert(pages.end(), own.begin(), own.end());
                plans_.remove(name);
                add(name, pages);
            }
        }
        if (perEdition_ && only_ && QLatin1String(only_->word) == QLatin1String("Tokyo")) {
            for (int f = 1; f <= 20; f += 2) {
                const QString pair = QStringLiteral("KS012_01_") + twoDigits(f) + QStringLiteral("Tokyo");
                join(pair, QStringLiteral("KS012_01_") + twoDigits(f), QStringLiteral("KS012_01_") + twoDigits(f + 1),
                    QString());
                // Each floor of the pair shows the building's number with its own values.
                if (const auto it = plans_.find(pair); it != plans_.end()) {
                    for (SheetPage& p : *it)
                        p.floorNumber = true;
                }
            }
        }
        if (!plan_ && document_ == QLatin1String("004")) {
            const QString kobe = QStringLiteral("Kobe");
            for (int b = 1; b <= 8; b += 2) {
                if (plans_.contains(QStringLiteral("KS020_") + twoDigits(b) + kobe))
                    join(QStringLiteral("KS020_") + twoDigits(b) + kobe, QStringLiteral("KS020_") + twoDigits(b),
                        QStringLiteral("KS020_") + twoDigits(b + 1), kobe);
            }
        }
        if (!plan_ && document_ == QLatin1String("005")) {
            for (const QString& word : {QStringLiteral("Nagoya"), QStringLiteral("Kobe")})
                join(QStringLiteral("KS022") + word, QStringLiteral("KS022"), QStringLiteral("KS023"), word);
        }
    }

    // A sheet of pages with the 【建築物概要】 of source after them: the
    // work's name and the summary rows of a third face.
    void withOutline(const QString& sheetName, std::vector<SheetPage> pages, SheetPage source)
    {
        if (pages.empty())
            return;
        pages.erase(std::remove_if(pages.begin(), pages.end(),
                        [&source](const SheetPage& p) { return planName(p).startsWith(planName(source)); }),
            pages.end());
        source.excerpt = QStringLiteral("Outline");
        source.ids = outlineItems();
        source.outlineLead = true;
        pages.push_back(source);
        plans_.remove(sheetName);
        add(sheetName, pages);
    }

    // The page called name as it is, not as a 計画通知 book shows it.
    std::optional<SheetPage> layoutNamed(const QString& name) const
    {
        for (const TemplatePage& p : pages_) {
            if (p.name == name) {
                SheetPage page;
                page.name = name;
                page.relabel = false;
                return page;
            }
        }
        return std::nullopt;
    }

    QString name_;
    const std::vector<TemplatePage>& pages_;
    QString document_;
    bool plan_ = false;
    bool perEdition_ = false;
    const Edition* only_ = nullptr; // the edition of a SUB002 book; null for SUB002J
    bool valid_ = false;
    std::vector<BookPage> bookPages_;
    TemplateBook::Plans plans_;
};

} // namespace

TemplateSheet::TemplateSheet(QString name, const std::vector<const PageLayout*>& pages)
    : name_(std::move(name))
    , pages_(pages)
{
    int top = 0;
    for (const PageLayout* p : pages) {
        const int section = int(sections_.size());
        sections_.push_back({p, top});
        width_ = std::max(width_, p->width);
        for (size_t i = 0; i < p->controls.size(); ++i) {
            const ControlLayout& c = p->controls[i];
            if (!printed(c))
                continue;
            contentWidth_ = std::max(contentWidth_, c.geometry.left() + c.geometry.width());
            if (isField(c.kind) || c.kind == ControlKind::Image)
                cells_[QStringLiteral("**") + c.name].append({section, int(i)});
        }
        top += p->height;
    }
    height_ = top;
    bands_ = SheetBands(sections_);
}

const ControlLayout& TemplateSheet::control(const SheetCell& cell) const
{
    return sections_.at(size_t(cell.section)).page->controls.at(size_t(cell.control));
}

QRect TemplateSheet::rect(const SheetCell& cell) const
{
    return control(cell).geometry.translated(0, sections_.at(size_t(cell.section)).top);
}

bool TemplateSheet::printed(const ControlLayout& c)
{
    // A picture field's path shows on screen only; its picture is printed.
    return c.visible && !c.screenOnly && c.kind != ControlKind::CommandButton
        && !(c.kind == ControlKind::TextBox && c.tag == QLatin1String("PICTURE"));
}

QList<int> TemplateSheet::pageTops(int pageHeight) const
{
    QList<int> tops{0};
    if (pageHeight <= 0)
        return tops;
    // The vertical spans of every text and picture, merged where they overlap.
    std::vector<std::pair<int, int>> spans;
    for (const SheetSection& s : sections_) {
        for (const ControlLayout& c : s.page->controls) {
            if (!printed(c) || c.kind == ControlKind::Line || c.geometry.height() <= 0)
                continue;
            if (c.kind == ControlKind::Label && c.caption.trimmed().isEmpty())
                continue;
            spans.emplace_back(s.top + c.geometry.top(), s.top + c.geometry.top() + c.geometry.height());
        }
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& span : spans) {
        if (!merged.empty() && span.first < merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    int top = 0;
    while (height_ - top > pageHeight) {
        const int limit = top + pageHeight;
        int cut = limit;
        // A limit inside a span moves up to the span's top, unless the span
        // begins on this page's first line (taller than a page): cut there.
        for (const auto& [a, b] : merged) {
            if (a < limit && limit < b) {
                if (a > top)
                    cut = a;
                break;
            }
            if (a >= limit)
                break;
        }
        tops << cut;
        top = cut;
    }
    return tops;
}

TemplateBook::TemplateBook(QString name, Plans plans, const TemplateLibrary& library, bool planNotice)
    : name_(std::move(name))
    , plans_(std::move(plans))
    , library_(library)
    , planNotice_(planNotice)
{
}

TemplateBook::~TemplateBook() = default;

std::vector<const PageLayout*> TemplateBook::layouts(const std::vector<SheetPage>& plan) const
{
    std::vector<const PageLayout*> out;
    bool workShown = false;
    for (const SheetPage& p : plan) {
        const PageLayout* layout = library_.layout(p, planNotice_, workShown);
        if (layout && layout->indexOf(kWorkName) >= 0)
            workShown = true;
        out.push_back(layout);
    }
    return out;
}

std::vector<const ControlLayout*> TemplateBook::carriedFields(const QString& sheetName) const
{
    std::vector<const ControlLayout*> out;
    const auto plan = plans_.constFind(sheetName);
    if (plan == plans_.cend()
        || std::none_of(plan->begin(), plan->end(), [](const SheetPage& p) { return !p.excerpt.isEmpty(); }))
        return out;
    const std::vector<const PageLayout*> pages = layouts(*plan);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i] || plan->at(i).excerpt.isEmpty())
            continue;
        for (const ControlLayout& c : pages[i]->controls) {
            if (isField(c.kind) && TemplateSheet::printed(c))
                out.push_back(&c);
        }
    }
    return out;
}

const TemplateSheet* TemplateBook::sheet(const QString& sheetName) const
{
    if (const auto made = made_.constFind(sheetName); made != made_.cend())
        return made->get();
    const auto plan = plans_.constFind(sheetName);
    if (plan == plans_.cend())
        return nullptr;
    std::vector<const PageLayout*> pages = layouts(*plan);
    pages.erase(std::remove(pages.begin(), pages.end(), nullptr), pages.end());
    std::shared_ptr<const TemplateSheet> sheet
        = pages.empty() ? nullptr : std::make_shared<const TemplateSheet>(sheetName, pages);
    made_.insert(sheetName, sheet);
    return sheet.get();
}

TemplateLibrary::TemplateLibrary(std::vector<const PageLayout*> pages)
    : made_(std::make_unique<MadePages>())
{
    QHash<QString, const PageLayout*> byName;
    for (const PageLayout* p : pages) {
        pages_.push_back({p->name, p->tag});
        byName.insert(p->name, p);
    }
    find_ = [byName](const QString& name) { return byName.value(name); };
}

TemplateLibrary::TemplateLibrary(std::vector<TemplatePage> pages, PageFinder find)
    : pages_(std::move(pages))
    , find_(std::move(find))
    , made_(std::make_unique<MadePages>())
{
}

TemplateLibrary::~TemplateLibrary() = default;

std::shared_ptr<const TemplateLibrary> TemplateLibrary::compiled()
{
    static const std::shared_ptr<const TemplateLibrary> library = [] {
        std::optional<std::vector<TemplatePage>> pages = SheetIndex::compiled();
        if (!pages) {
            // Without the index every layout is read for its tag.
            const PageLayouts& layouts = PageLayouts::instance();
            pages.emplace();
            for (const QString& name : layouts.names())
                pages->push_back({name, layouts.find(name)->tag});
        }
        return std::make_shared<const TemplateLibrary>(
            std::move(*pages), [](const QString& name) { return PageLayouts::instance().find(name); });
    }();
    return library;
}

const TemplateBook* TemplateLibrary::book(const QString& name) const
{
    auto it = books_.find(name);
    if (it == books_.end())
        it = books_.insert(name, std::shared_ptr<TemplateBook>(BookMaker(pages_, name).make(*this)));
    return it->get();
}

const PageLayout* TemplateLibrary::layout(const SheetPage& page, bool planNotice, bool workShown) const
{
    const PageLayout* p = find_ ? find_(page.name) : nullptr;
    if (!p)
        return nullptr;
    if (planNotice && page.relabel)
        p = made_->planNoticePage(p);
    if (page.floorNumber)
        p = made_->floorNumbered(p);
    if (page.excerpt.isEmpty())
        return p;
    if (!page.outlineLead)
        return made_->excerpt(*p, page.ids, page.excerpt, {});
    // The outline of a sheet that names the work already leaves the name out.
    const bool named = !workShown;
    return made_->excerpt(
        *p, page.ids, named ? page.excerpt : page.excerpt + QStringLiteral("Items"), outlineLead(named));
}

QString FloorNumberId(const QString& pageName)
{
    // Sub002 + building code + floor page 003 to 022.
    if (pageName.size() != 12 || !pageName.startsWith(QLatin1String("Sub002")))
        return QString();
    bool ok = false;
    const int floorPage = pageName.right(3).toInt(&ok);
    if (!ok || floorPage < 3 || floorPage > 22)
        return QString();
    bool building = false;
    for (int b = 1; b <= 8 && !building; ++b)
        building = pageName.mid(6, 3) == buildingCode(b);
    if (!building)
        return QString();
    return QLatin1Char('S') + pageName.mid(3) + QStringLiteral("001");
}

} // namespace q3
