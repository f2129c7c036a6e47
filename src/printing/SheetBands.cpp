#include "printing/SheetBands.h"

#include "printing/TemplateBooks.h"

#include <algorithm>

namespace q3 {

namespace {

// Rows whose boxes overlap by no more than this are rows of their own.
constexpr int kSliver = 45;
// The margin of a page's content from its edges, twips.
constexpr int kPageMargin = 120;

bool takesText(ControlKind kind)
{
    return kind == ControlKind::Label || kind == ControlKind::TextBox || kind == ControlKind::ComboBox
        || kind == ControlKind::CheckBox || kind == ControlKind::OptionButton;
}

// "【3.設計者】", "【10.床面積】", "【※4.その他の区域…】": a numbered item.
bool numberedItem(const QString& caption)
{
    if (caption.size() < 2 || caption.front() != QChar(u'【'))
        return false;
    const QChar c = caption.at(1);
    return c.isDigit() || c == QChar(u'※');
}

bool bracketed(const QString& caption)
{
    return caption.startsWith(QChar(u'（')) || caption.startsWith(QLatin1Char('('));
}

// What a band looks like, its place down the page and the widths of its boxes
// left out: the same rows repeated give the same signature.
QString signature(const PageLayout& page, const SheetBand& band, int sectionTop)
{
    std::vector<int> order = band.controls;
    std::sort(order.begin(), order.end(), [&page](int a, int b) {
        const QRect& ra = page.controls[size_t(a)].geometry;
        const QRect& rb = page.controls[size_t(b)].geometry;
        return ra.left() != rb.left() ? ra.left() < rb.left() : ra.top() < rb.top();
    });
    QString out;
    for (const int i : order) {
        const ControlLayout& c = page.controls[size_t(i)];
        out += kindKey(c.kind);
        out += QLatin1Char(':');
        out += QString::number(c.geometry.left());
        out += QLatin1Char(',');
        out += QString::number((c.geometry.top() + sectionTop - band.top) / 30);
        if (c.kind == ControlKind::Label || c.kind == ControlKind::CheckBox || c.kind == ControlKind::OptionButton) {
            out += QLatin1Char(':');
            out += c.caption;
        }
        out += QLatin1Char(';');
    }
    return out;
}

} // namespace

SheetBands::SheetBands(const std::vector<SheetSection>& sections)
{
    bandOf_.resize(sections.size());
    room_.resize(sections.size());
    std::vector<std::pair<QString, int>> groups; // the rows of each group's block, the page of its last run
    for (size_t s = 0; s < sections.size(); ++s) {
        const PageLayout& page = *sections[s].page;
        const int dy = sections[s].top;
        bandOf_[s].assign(page.controls.size(), -1);
        room_[s].assign(page.controls.size(), QRect());

        std::vector<int> items;
        for (size_t i = 0; i < page.controls.size(); ++i) {
            const ControlLayout& c = page.controls[i];
            if (!TemplateSheet::printed(c) || c.kind == ControlKind::Line || c.geometry.height() <= 0)
                continue;
            if (c.kind == ControlKind::Label && c.caption.trimmed().isEmpty())
                continue;
            items.push_back(int(i));
        }
        std::stable_sort(items.begin(), items.end(), [&page](int a, int b) {
            return page.controls[size_t(a)].geometry.top() < page.controls[size_t(b)].geometry.top();
        });
        const size_t firstBand = bands_.size();
        for (const int i : items) {
            const QRect& r = page.controls[size_t(i)].geometry;
            const int top = r.top() + dy;
            const int bottom = top + r.height();
            const int sliver = std::min(kSliver, r.height() / 4);
            if (bands_.size() > firstBand && top < bands_.back().bottom - sliver) {
                SheetBand& b = bands_.back();
                b.bottom = std::max(b.bottom, bottom);
                b.controls.push_back(i);
            } else {
                SheetBand b;
                b.section = int(s);
                b.top = top;
                b.bottom = bottom;
                b.controls.push_back(i);
                bands_.push_back(b);
            }
        }

        // Rulings across the page, by their height on the sheet.
        std::vector<int> rulings;
        for (const ControlLayout& c : page.controls) {
            if (c.kind == ControlKind::Line && TemplateSheet::printed(c) && std::abs(c.line.dy()) <= 15
                && std::abs(c.line.dx()) * 2 >= page.width)
                rulings.push_back(c.line.y1() + dy);
        }
        for (size_t b = firstBand; b < bands_.size(); ++b) {
            SheetBand& band = bands_[b];
            const auto leftmost = std::min_element(band.controls.begin(), band.controls.end(), [&page](int a, int c) {
                return page.controls[size_t(a)].geometry.left() < page.controls[size_t(c)].geometry.left();
            });
            const ControlLayout& first = page.controls[size_t(*leftmost)];
            band.heading = std::all_of(band.controls.begin(), band.controls.end(),
                [&page](int i) { return page.controls[size_t(i)].kind == ControlKind::Label; });
            const int above = b == firstBand ? dy : bands_[b - 1].bottom;
            const bool ruled = std::any_of(
                rulings.begin(), rulings.end(), [&](int y) { return y >= above - 15 && y <= band.top + 15; });
            if (b == firstBand)
                band.level = SheetBand::Page;
            else if (ruled || (first.kind == ControlKind::Label && numberedItem(first.caption)))
                band.level = SheetBand::Item;
            else if (band.heading && bracketed(first.caption))
                band.level = SheetBand::SubBlock;
            for (const int i : band.controls)
                bandOf_[s][size_t(i)] = int(b);
        }

        // The room of each text: up to the next control beside it in its band.
        for (size_t b = firstBand; b < bands_.size(); ++b) {
            const SheetBand& band = bands_[b];
            for (const int i : band.controls) {
                const ControlLayout& c = page.controls[size_t(i)];
                if (!takesText(c.kind))
                    continue;
                const QRect r = c.geometry;
                int left = kPageMargin;
                int right = std::max(page.width, r.right() + 1) - kPageMargin;
                for (const int j : band.controls) {
                    const QRect& o = page.controls[size_t(j)].geometry;
                    if (j == i || o.top() >= r.bottom() + 1 || r.top() >= o.bottom() + 1)
                        continue;
                    if (o.left() >= r.left() + 15)
                        right = std::min(right, o.left());
                    else if (o.right() + 1 <= r.right() + 1 - 15 && o.left() < r.left())
                        left = std::max(left, o.right() + 1);
                }
                QRect room;
                if (c.alignment == 1 && c.kind != ControlKind::Label) {
                    const int from = std::min(r.left(), left + TextGap);
                    room = QRect(from, r.top(), std::max(r.right() + 1 - TextGap - from, r.width() / 2), r.height());
                } else {
                    // A label keeps its own box: a field may be written into its spaces.
                    if (c.kind == ControlKind::Label)
                        right = std::max(right, r.right() + 1 + TextGap);
                    room = QRect(r.left(), r.top(), std::max(right - TextGap - r.left(), r.width() / 2), r.height());
                }
                room_[s][size_t(i)] = room.translated(0, dy);
            }
        }

        // Blocks of the same rows, one after another: the longest run first.
        std::vector<QString> sig;
        for (size_t b = firstBand; b < bands_.size(); ++b)
            sig.push_back(signature(page, bands_[b], dy));
        const int n = int(sig.size());
        const auto repeatsFrom = [&](int from, int p) {
            int count = 1;
            while (from + (count + 1) * p <= n
                && std::equal(sig.begin() + from, sig.begin() + from + p, sig.begin() + from + count * p))
                ++count;
            return count;
        };
        int i = 0;
        while (i < n) {
            int bestPeriod = 0;
            int bestCount = 0;
            for (int p = 1; p <= 12 && i + 2 * p <= n; ++p) {
                const int count = repeatsFrom(i, p);
                if (count >= (p == 1 ? 3 : 2) && count * p > bestCount * bestPeriod) {
                    bestPeriod = p;
                    bestCount = count;
                }
            }
            if (bestPeriod == 0) {
                ++i;
                continue;
            }
            // A block begins with its heading: a run found a few rows early
            // starts at the heading that its blocks repeat.
            int start = i;
            if (!bands_[firstBand + size_t(i)].heading) {
                for (int d = 1; d < bestPeriod; ++d) {
                    if (bands_[firstBand + size_t(i + d)].heading && repeatsFrom(i + d, bestPeriod) >= 2) {
                        start = i + d;
                        bestCount = repeatsFrom(start, bestPeriod);
                        break;
                    }
                }
            }
            QString block;
            for (int k = start; k < start + bestPeriod; ++k)
                block += sig[size_t(k)] + QLatin1Char('|');
            // A run goes on with the last run of the same blocks on an earlier
            // page (a table continued); on one page the same rows under another
            // heading are a table of their own.
            int group = int(groups.size()) - 1;
            while (group >= 0 && groups[size_t(group)].first != block)
                --group;
            if (group < 0 || groups[size_t(group)].second == int(s)) {
                group = int(groups.size());
                groups.push_back({block, int(s)});
            }
            groups[size_t(group)].second = int(s);
            repeats_.push_back({int(firstBand) + start, bestPeriod, bestCount, group});
            i = start + bestPeriod * bestCount;
        }
    }
}

int SheetBands::bandOf(int section, int control) const
{
    if (section < 0 || size_t(section) >= bandOf_.size() || control < 0
        || size_t(control) >= bandOf_[size_t(section)].size())
        return -1;
    return bandOf_[size_t(section)][size_t(control)];
}

QRect SheetBands::textRoom(int section, int control) const
{
    if (section < 0 || size_t(section) >= room_.size() || control < 0
        || size_t(control) >= room_[size_t(section)].size())
        return QRect();
    return room_[size_t(section)][size_t(control)];
}

} // namespace q3
