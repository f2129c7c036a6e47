#pragma once

#include "pages/LayoutTemplate.h"
#include "pages/PageLayout.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace q3 {

// Places the controls of one page that carry no coordinates in rows, top to
// bottom in file order and left to right within a row (data/pages/README.md);
// controls with stated coordinates ("at") keep them.
class RowPlacement {
public:
    // Row placement defaults, twips.
    struct Grid {
        int left = 240;
        int top = 240;
        int rowHeight = 360;
        int gap = 60;
        QHash<QString, int> widths; // default width by kind key
    };

    explicit RowPlacement(ValueReader* read);

    // Reads the page's "grid" and "columns"; rows start at the grid's top.
    void readPage(const QJsonObject& page, int pageWidth);
    // {"row": …}: ends the open row and starts the next.
    void openRow(const QJsonObject& marker);
    // Sets the geometry of a control read from the line o.
    void place(ControlLayout& c, const QJsonObject& o);
    // A line from its end points, or a ruling across the page between rows.
    void placeLine(ControlLayout& c, const QJsonValue& head);

    // Estimated width in twips of text in the page font (9 point): full-width
    // characters 180, half-width ones 100 (half-width katakana 90).
    static int textWidth(const QString& text);

private:
    std::optional<int> columnOf(const QJsonValue& v);
    void finishRow();

    ValueReader* read_;
    Grid grid_;
    QHash<QString, int> columns_;
    int pageWidth_ = 0;
    int y_ = 0;
    int x_ = 0;
    int rowTop_ = 0;
    int rowHeight_ = 0;
    bool rowOpen_ = false;
};

} // namespace q3
