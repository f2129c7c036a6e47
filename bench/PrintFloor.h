#pragma once

// What a print draws, kept and drawn again: the floor of the print benchmarks.
//
// A RecordingPdfWriter is a QPdfWriter whose paint engine keeps every text
// item, line, box, path and picture drawn on it, with its font, pen, brush and
// transform, and every page with its paper. Replaying the recording onto a
// QPdfWriter draws exactly the texts and lines the print drew, page by page,
// and nothing else: no values collected, no sheets filled, no text set in its
// room, no face laid out. Uses Qt's Gui module only.

#include <QDataStream>
#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>
#include <QTransform>

#include <vector>

namespace q3bench {

struct DrawState {
    QTransform transform;
    QPen pen;
    QBrush brush;
};

struct DrawnItem {
    enum Kind : qint8 { Text, Lines, Rects, Path, Image };
    qint8 kind = Text;
    qint32 state = 0; // index into the recording's states
    qint32 font = 0; // index into the recording's fonts, texts only
    QPointF at; // texts
    QString text;
    QList<QLineF> lines;
    QList<QRectF> rects; // boxes; a picture's target and source
    QPainterPath path;
    QImage image;
};

struct DrawnPage {
    qint32 sizeId = QPageSize::A4;
    qint32 orientation = QPageLayout::Portrait;
    QMarginsF margins; // millimetres
    std::vector<DrawnItem> items;

    QPageLayout layout() const
    {
        return QPageLayout(QPageSize(QPageSize::PageSizeId(sizeId)), QPageLayout::Orientation(orientation), margins,
            QPageLayout::Millimeter);
    }
};

struct PaintRecording {
    std::vector<DrawState> states{DrawState()};
    QList<QFont> fonts;
    std::vector<DrawnPage> pages;

    int count(DrawnItem::Kind kind) const
    {
        int n = 0;
        for (const DrawnPage& p : pages) {
            for (const DrawnItem& i : p.items) {
                if (i.kind == kind)
                    n += kind == DrawnItem::Lines ? int(i.lines.size()) : 1;
            }
        }
        return n;
    }
};

class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(PaintRecording* to)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , to_(to)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& s) override
    {
        DrawState next = to_->states.back();
        const DirtyFlags dirty = s.state();
        if (!(dirty & (DirtyTransform | DirtyPen | DirtyBrush)))
            return;
        if (dirty & DirtyTransform)
            next.transform = s.transform();
        if (dirty & DirtyPen)
            next.pen = s.pen();
        if (dirty & DirtyBrush)
            next.brush = s.brush();
        to_->states.push_back(next);
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        DrawnItem i = made(DrawnItem::Text);
        i.at = p;
        i.text = item.text();
        const QFont font = item.font();
        i.font = qint32(to_->fonts.indexOf(font));
        if (i.font < 0) {
            i.font = qint32(to_->fonts.size());
            to_->fonts.append(font);
        }
        add(std::move(i));
    }
    void drawLines(const QLineF* lines, int count) override
    {
        DrawnItem i = made(DrawnItem::Lines);
        i.lines = QList<QLineF>(lines, lines + count);
        add(std::move(i));
    }
    void drawRects(const QRectF* rects, int count) override
    {
        DrawnItem i = made(DrawnItem::Rects);
        i.rects = QList<QRectF>(rects, rects + count);
        add(std::move(i));
    }
    void drawPath(const QPainterPath& path) override
    {
        DrawnItem i = made(DrawnItem::Path);
        i.path = path;
        add(std::move(i));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode != PolylineMode)
            path.closeSubpath();
        drawPath(path);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        DrawnItem i = made(DrawnItem::Image);
        i.rects = {r, sr};
        i.image = image;
        add(std::move(i));
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

private:
    DrawnItem made(DrawnItem::Kind kind) const
    {
        DrawnItem i;
        i.kind = kind;
        i.state = qint32(to_->states.size() - 1);
        return i;
    }
    void add(DrawnItem i)
    {
        if (to_->pages.empty())
            to_->pages.emplace_back();
        to_->pages.back().items.push_back(std::move(i));
    }

    PaintRecording* to_;
};

// A PDF writer that keeps what is drawn on it instead of writing it.
class RecordingPdfWriter : public QPdfWriter {
public:
    explicit RecordingPdfWriter(PaintRecording* to)
        : QPdfWriter(QStringLiteral("/dev/null"))
        , to_(to)
        , engine_(to)
    {
        setResolution(1200);
    }

    bool newPage() override
    {
        to_->pages.push_back(page());
        return true;
    }
    // The paper set before the first page is the first page's; a paper set
    // later is the next page's, as on a PDF writer.
    bool setPageLayout(const QPageLayout& layout) override
    {
        const bool ok = QPdfWriter::setPageLayout(layout);
        if (to_->pages.empty())
            to_->pages.push_back(page());
        else if (to_->pages.size() == 1 && to_->pages.front().items.empty())
            to_->pages.front() = page();
        return ok;
    }

protected:
    QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&engine_); }

private:
    DrawnPage page(std::vector<DrawnItem> items = {}) const
    {
        DrawnPage p;
        const QPageLayout layout = pageLayout();
        p.sizeId = layout.pageSize().id();
        p.orientation = layout.orientation();
        p.margins = layout.margins(QPageLayout::Millimeter);
        p.items = std::move(items);
        return p;
    }

    PaintRecording* to_;
    RecordingEngine engine_;
};

// Draws the recording onto a paged device: its pages, and on each its items
// with their fonts, pens, brushes and transforms. Returns the pages drawn.
inline int replay(const PaintRecording& r, QPagedPaintDevice& device)
{
    if (r.pages.empty())
        return 0;
    device.setPageLayout(r.pages.front().layout());
    QPainter painter(&device);
    qint32 state = -1;
    qint32 font = -1;
    for (size_t p = 0; p < r.pages.size(); ++p) {
        const DrawnPage& page = r.pages[p];
        if (p > 0) {
            if (page.orientation != r.pages[p - 1].orientation)
                device.setPageLayout(page.layout());
            device.newPage();
        }
        for (const DrawnItem& i : page.items) {
            if (i.state != state) {
                const DrawState& s = r.states[size_t(i.state)];
                painter.setTransform(s.transform);
                painter.setPen(s.pen);
                painter.setBrush(s.brush);
                state = i.state;
            }
            switch (i.kind) {
            case DrawnItem::Text:
                if (i.font != font) {
                    painter.setFont(r.fonts.at(i.font));
                    font = i.font;
                }
                painter.drawText(i.at, i.text);
                break;
            case DrawnItem::Lines:
                painter.drawLines(i.lines);
                break;
            case DrawnItem::Rects:
                painter.drawRects(i.rects);
                break;
            case DrawnItem::Path:
                painter.drawPath(i.path);
                break;
            case DrawnItem::Image:
                painter.drawImage(i.rects.at(0), i.image, i.rects.at(1));
                break;
            }
        }
    }
    return int(r.pages.size());
}

inline QDataStream& operator<<(QDataStream& out, const PaintRecording& r)
{
    out << quint32(r.states.size());
    for (const DrawState& s : r.states)
        out << s.transform << s.pen << s.brush;
    out << r.fonts << quint32(r.pages.size());
    for (const DrawnPage& p : r.pages) {
        out << p.sizeId << p.orientation << p.margins << quint32(p.items.size());
        for (const DrawnItem& i : p.items) {
            out << i.kind << i.state;
            switch (i.kind) {
            case DrawnItem::Text:
                out << i.font << i.at << i.text;
                break;
            case DrawnItem::Lines:
                out << i.lines;
                break;
            case DrawnItem::Rects:
                out << i.rects;
                break;
            case DrawnItem::Path:
                out << i.path;
                break;
            case DrawnItem::Image:
                out << i.rects << i.image;
                break;
            }
        }
    }
    return out;
}

inline QDataStream& operator>>(QDataStream& in, PaintRecording& r)
{
    quint32 n = 0;
    in >> n;
    r.states.assign(n, DrawState());
    for (DrawState& s : r.states)
        in >> s.transform >> s.pen >> s.brush;
    in >> r.fonts >> n;
    r.pages.assign(n, DrawnPage());
    for (DrawnPage& p : r.pages) {
        in >> p.sizeId >> p.orientation >> p.margins >> n;
        p.items.assign(n, DrawnItem());
        for (DrawnItem& i : p.items) {
            in >> i.kind >> i.state;
            switch (i.kind) {
            case DrawnItem::Text:
                in >> i.font >> i.at >> i.text;
                break;
            case DrawnItem::Lines:
                in >> i.lines;
                break;
            case DrawnItem::Rects:
                in >> i.rects;
                break;
            case DrawnItem::Path:
                in >> i.path;
                break;
            case DrawnItem::Image:
                in >> i.rects >> i.image;
                break;
            }
        }
    }
    return in;
}

} // namespace q3bench
