#include "pages/PageLayouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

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
    // Each file is read once: its blocks and help lines (a page may use those
    // of any file) and which pages it holds. A page is built when first asked for.
    for (const QString& file : files) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) {
            errors_ << QStringLiteral("%1: %2").arg(file, f.errorString());
            continue;
        }
        const std::optional<QJsonObject> doc = LayoutLoader::readDocument(f.readAll(), file, &errors_);
        if (!doc)
            continue;
        const bool blocks = doc->contains(QLatin1String("blocks"));
        const bool helpLines = doc->contains(QLatin1String("helpLines"));
        if (blocks)
            LayoutLoader::addBlocks(*doc, file, &blocks_, &errors_);
        if (helpLines)
            LayoutLoader::addHelpLines(*doc, file, &helpLines_, &errors_);
        if (!doc->contains(QLatin1String("pages"))) {
            if (!blocks && !helpLines)
                errors_ << QStringLiteral("%1: no \"pages\" list").arg(file);
            continue;
        }
        std::vector<LayoutLoader::FamilyMember> members;
        LayoutLoader::members(*doc, file, &members, &errors_);
        const qsizetype n = qsizetype(files_.size());
        files_.push_back({file, doc->value(QLatin1String("pages")).toArray()});
        for (LayoutLoader::FamilyMember& m : members) {
            const auto known = compiledIndex_.constFind(m.name);
            if (known != compiledIndex_.cend()) {
                errors_ << QStringLiteral("%1: %2: page defined twice (also in %3)")
                               .arg(file, m.name, files_[size_t(compiled_[size_t(*known)].file)].source);
                continue;
            }
            compiledIndex_.insert(m.name, qsizetype(compiled_.size()));
            compiled_.push_back({n, std::move(m)});
        }
    }
}

PageLayouts& PageLayouts::instance()
{
    static PageLayouts layouts;
    return layouts;
}

void PageLayouts::build(qsizetype i) const
{
    CompiledPage& p = compiled_[size_t(i)];
    if (p.tried)
        return;
    p.tried = true;
    if (index_.contains(p.member.name))
        return; // given by add() or a loaded file
    const CompiledFile& file = files_[size_t(p.file)];
    PageLayout layout;
    // Building adds to the look-up tables only; the set of pages stays what it was.
    if (LayoutLoader::buildPage(file.families.at(p.member.family).toObject(), p.member.params, file.source, &blocks_,
            &helpLines_, &layout, &errors_))
        const_cast<PageLayouts*>(this)->add(std::move(layout));
}

void PageLayouts::loadAll() const
{
    for (qsizetype i = 0; i < qsizetype(compiled_.size()); ++i)
        build(i);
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
    const auto compiled = compiledIndex_.constFind(name);
    if (compiled == compiledIndex_.cend())
        return nullptr;
    build(*compiled);
    return findLoaded(name);
}

QStringList PageLayouts::names() const
{
    loadAll();
    // The compiled-in pages in file order, then those added.
    QStringList out;
    out.reserve(qsizetype(layouts_.size()));
    for (const CompiledPage& p : compiled_) {
        if (index_.contains(p.member.name))
            out << p.member.name;
    }
    for (const PageLayout& l : layouts_) {
        if (!compiledIndex_.contains(l.name))
            out << l.name;
    }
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
