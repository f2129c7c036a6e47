#include "pages/PageLayouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The layouts live in a static library: their resource is registered by hand.
static void initPagesResource()
{
    Q_INIT_RESOURCE(pages);
}

namespace q3 {

PageLayouts::PageLayouts()
{
    initPagesResource();
    QDir dir(QStringLiteral(":/pages"));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // Blocks first: a page may use the blocks of any file. Then which file
    // holds which page, without building any.
    for (const QString& file : files) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) {
            errors_ << QStringLiteral("%1: %2").arg(file, f.errorString());
            continue;
        }
        const QByteArray json = f.readAll();
        if (json.contains("\"blocks\""))
            LayoutLoader::collectBlocks(json, file, &blocks_, &errors_);
        if (json.contains("\"helpLines\""))
            LayoutLoader::collectHelpLines(json, file, &helpLines_, &errors_);
        QStringList names;
        LayoutLoader::pageNames(json, file, &names, &errors_);
        const qsizetype n = qsizetype(files_.size());
        files_.push_back({dir.filePath(file), false});
        for (const QString& name : names)
            fileOfPage_.insert(name, n);
    }
}

PageLayouts& PageLayouts::instance()
{
    static PageLayouts layouts;
    return layouts;
}

void PageLayouts::loadCompiledFile(qsizetype file) const
{
    CompiledFile& f = files_[size_t(file)];
    if (f.loaded)
        return;
    f.loaded = true;
    // Loading adds to the look-up tables only; the set of pages stays what it was.
    const_cast<PageLayouts*>(this)->loadFile(f.path, &errors_);
}

void PageLayouts::loadAll() const
{
    for (qsizetype i = 0; i < qsizetype(files_.size()); ++i)
        loadCompiledFile(i);
}

const PageLayout* PageLayouts::findLoaded(const QString& name) const
{
    const auto it = index_.constFind(name);
    return it == index_.cend() ? nullptr : &layouts_[*it];
}

const PageLayout* PageLayouts::find(const QString& name) const
{
    if (const PageLayout* known = findLoaded(name))
        return known;
    const auto file = fileOfPage_.constFind(name);
    if (file == fileOfPage_.cend())
        return nullptr;
    loadCompiledFile(*file);
    return findLoaded(name);
}

QStringList PageLayouts::names() const
{
    loadAll();
    QStringList out;
    out.reserve(qsizetype(layouts_.size()));
    for (const PageLayout& l : layouts_)
        out << l.name;
    return out;
}

const std::deque<PageLayout>& PageLayouts::layouts() const
{
    loadAll();
    return layouts_;
}

const QStringList& PageLayouts::errors() const
{
    loadAll();
    return errors_;
}

void PageLayouts::add(PageLayout layout)
{
    const auto it = index_.constFind(layout.name);
    if (it != index_.cend()) {
        layouts_[*it] = std::move(layout);
        return;
    }
    index_.insert(layout.name, layouts_.size());
    layouts_.push_back(std::move(layout));
}

bool PageLayouts::loadFile(const QString& path, QStringList* errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *errors << QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return loadData(file.readAll(), QFileInfo(path).fileName(), errors);
}

bool PageLayouts::loadData(const QByteArray& json, const QString& source, QStringList* errors)
{
    std::vector<PageLayout> pages;
    const bool ok = LayoutLoader::parse(json, source, &pages, errors, &blocks_, &helpLines_);
    for (PageLayout& p : pages) {
        if (const PageLayout* known = findLoaded(p.name))
            *errors << QStringLiteral("%1: %2: page defined twice (also in %3)").arg(source, p.name, known->source);
        add(std::move(p));
    }
    return ok;
}

} // namespace q3
