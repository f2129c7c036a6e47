#include "printing/SheetPagination.h"


#include <algorithm>

namespace q3 {

namespace {

class Paginator {
public:
    Paginator(const std::vector<PaperItem>& items, double pageHeight)
        : items_(items)
        , page_(pageHeight)
    {
    }

    double height(size_t i, double pitch) const
    {
        const PaperItem& it = items_[i];
        return it.fixed ? it.height : std::max(it.height * pitch, it.least);
    }

    double gap(size_t i, double pitch) const
    {
        const PaperItem& it = items_[i];
        return it.fixed ? it.gapBefore : it.gapBefore * pitch;
    }

    // The first item of every page.
    std::vector<size_t> starts(double pitch) const
    {
        std::vector<size_t> out{0};
        size_t start = 0;
        double used = 0;
        size_t i = 0;
        while (i < items_.size()) {
            const double add = (i == start && i > 0 ? 0 : gap(i, pitch)) + height(i, pitch);
            if (i == start || used + add <= page_) {
                used += add;
                ++i;
                continue;
            }
            const size_t next = breakBefore(start, i, pitch);
            out.push_back(next);
            start = next;
            used = 0;
            i = next;
        }
        return out;
    }

private:
    // The height of items [from, to) standing at the top of a page.
    double span(size_t from, size_t to, double pitch) const
    {
        double h = 0;
        for (size_t k = from; k < to; ++k)
            h += (k == from ? 0 : gap(k, pitch)) + height(k, pitch);
        return h;
    }

    // Where the unit beginning at s (an item or block of at least level) ends.
    size_t unitEnd(size_t s, int level) const
    {
        size_t e = s + 1;
        while (e < items_.size() && items_[e].level < level && !items_[e].fixed)
            ++e;
        return e;
    }

    // The item to begin the next page with, when item i does not fit on the
    // page begun at start.
    size_t breakBefore(size_t start, size_t i, double pitch) const
    {
        size_t j = i;
        for (const int level : {2, 1}) {
            size_t s = i + 1;
            while (s > start + 1 && items_[s - 1].level < level)
                --s;
            if (s <= start + 1 || items_[s - 1].level < level)
                continue;
            --s; // the unit's first item
            if (span(s, unitEnd(s, level), pitch) <= page_ && span(start, s, pitch) >= page_ / 3) {
                j = s;
                break;
            }
        }
        keep(start, j);
        // The rest of the face: no lone row (with its heading) alone on the
        // last page, when the row before it fits there too.
        if (j > start + 1 && span(j, items_.size(), pitch) <= page_) {
            int rows = 0;
            for (size_t k = j; k < items_.size(); ++k)
                rows += items_[k].fixed || items_[k].keepWithNext ? 0 : 1;
            size_t back = j - 1;
            keep(start, back);
            if (rows == 1 && back > start && span(back, items_.size(), pitch) <= page_)
                j = back;
        }
        // A spill of a few items (less than a third of a page) takes the item
        // before it along, when the page it leaves stays a third full.
        if (j > start + 1 && span(j, items_.size(), pitch) < page_ / 3) {
            size_t s = j - 1;
            while (s > start + 1 && items_[s].level < 2)
                --s;
            keep(start, s);
            if (s > start && items_[s].level >= 2 && span(s, items_.size(), pitch) <= page_
                && span(start, s, pitch) >= page_ / 3)
                j = s;
        }
        return std::max(j, start + 1);
    }

    // A heading goes with what follows it, a foot with what comes before.
    void keep(size_t start, size_t& j) const
    {
        bool moved = true;
        while (moved) {
            moved = false;
            while (j > start + 1 && items_[j - 1].keepWithNext) {
                --j;
                moved = true;
            }
            while (j > start + 1 && j < items_.size() && items_[j].keepWithPrevious) {
                --j;
                moved = true;
            }
        }
    }

    const std::vector<PaperItem>& items_;
    double page_;
};

} // namespace

PaperLayout layOutPaper(const std::vector<PaperItem>& items, double pageHeight, double leastPitch)
{
    PaperLayout out;
    if (items.empty() || pageHeight <= 0)
        return out;
    const Paginator p(items, pageHeight);
    leastPitch = std::clamp(leastPitch, 0.1, 1.0);
    // Fewer pages do not always come with a tighter pitch (a break before a
    // whole item moves with it): the pitches are tried from the full one down
    // in steps, the loosest of the fewest pages found kept and then loosened
    // as far as it still gives as few.
    constexpr double kStep = 0.01;
    size_t fewest = p.starts(1).size();
    double pitch = 1;
    for (double tried = 1 - kStep; fewest > 1; tried -= kStep) {
        const double at = std::max(tried, leastPitch);
        if (const size_t n = p.starts(at).size(); n < fewest) {
            fewest = n;
            pitch = at;
        }
        if (at <= leastPitch)
            break;
    }
    if (pitch < 1) {
        double lo = pitch;
        double hi = std::min(1.0, pitch + kStep);
        for (int step = 0; step < 8; ++step) {
            const double mid = (lo + hi) / 2;
            if (p.starts(mid).size() <= fewest)
                lo = mid;
            else
                hi = mid;
        }
        pitch = lo;
    }
    const std::vector<size_t> starts = p.starts(pitch);
    out.pitch = pitch;
    out.pages = int(starts.size());
    out.places.resize(items.size());
    size_t page = 0;
    double y = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (page + 1 < starts.size() && i == starts[page + 1]) {
            ++page;
            y = 0;
        }
        if (i != starts[page] || i == 0)
            y += p.gap(i, pitch);
        const double h = p.height(i, pitch);
        out.places[i] = {int(page), items[i].atFoot ? std::max(y, pageHeight - h) : y, h};
        y += h;
    }
    return out;
}

} // namespace q3
