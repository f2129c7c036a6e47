#pragma once

// A canvas with the main window's kind of page switcher over a set of its own:
// pages kept, field wrappers over the store, each page put on at the canvas's
// corner and the one before taken off, as the main window does.

#include "app/DocumentSet.h"
#include "app/ui/DocumentTreeView.h"
#include "fields/ui/FieldWiring.h"
#include "pages/ui/PageSwitcher.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>

namespace q3bench {

struct PageCanvas {
    QWidget canvas;
    q3::DocumentSet set;
    q3::FieldContextPtr context = q3::CreatePageContext(&set);
    QPointer<QWidget> placed;
    std::unique_ptr<q3::PageSwitcher> switcher;

    explicit PageCanvas(QSize size)
    {
        canvas.resize(size);
        canvas.show();
        switcher = std::make_unique<q3::PageSwitcher>(
            set,
            [this](QWidget* page, int, int) {
                // As the main window: null takes the page off, a page goes on.
                if (placed && placed != page) {
                    placed->hide();
                    placed->setParent(nullptr);
                }
                placed = page;
                if (page) {
                    page->setParent(&canvas);
                    page->move(0, 0);
                    page->show();
                }
            },
            context, q3::DocumentTreeView::KeptPages);
    }
    ~PageCanvas() { switcher.reset(); }
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;
};

} // namespace q3bench
