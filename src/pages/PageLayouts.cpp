#include "pages/PageLayouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QResource>

// The layouts live in a static library: their resources are registered by hand.
static void initPagesResource()
{
    Q_INIT_RESOURCE(pages);
#ifndef Q3_PAGE_INDEX_TOOL
    Q_INIT_RESOURCE(pageindex);
#endif
}

namespace q3 {
namespace {

const QString LayoutFolder = QStringLiteral(":/pages");
const QString IndexFile = QStringLiteral(":/pageindex/pages.index");

} // namespace

PageLayouts::PageLayouts()
{
    initPagesResource();
    if (!readIndex())
        readEveryFile();
}

PageLayouts::PageLayouts(ReadEveryFile)
{
    initPagesResource();
    readEveryFile();
}

void PageLayouts::readEveryFile()
{
    const QStringList files = QDir(LayoutFolder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        CompiledFile f;
        f.source = file;
        files_.push_back(std::move(f));
        readFile(qsizetype(files_.size()) - 1);
    }
}

// A file is read once: its blocks and help lines (a page may use those of any
// file) and which pages it holds.
void PageLayouts::readFile(qsizetype n) const
{
    CompiledFile& file = files_[size_t(n)];
    if (file.read)
        return;
    file.read = true;
    QFile f(QDir(LayoutFolder).filePath(file.source));
    if (!f.open(QIODevice::ReadOnly)) {
        errors_ << QStringLiteral("%1: %2").arg(file.source, f.errorString());
        return;
    }
    const std::optional<QJsonObject> doc = LayoutLoader::readDocument(f.readAll(), file.source, &errors_);
    if (!doc)
        return;
    file.blocks = doc->contains(QLatin1String("blocks"));
    file.helpLines = doc->contains(QLatin1String("helpLines"));
    if (file.blocks)
        LayoutLoader::addBlocks(*doc, file.source, &blocks_, &errors_);
    if (file.helpLines)
        LayoutLoader::addHelpLines(*doc, file.source, &helpLines_, &errors_);
    if (!doc->contains(QLatin1String("pages"))) {
        if (!file.blocks && !file.helpLines)
            errors_ << QStringLiteral("%1: no \"pages\" list").arg(file.source);
        return;
    }
    file.families = doc->value(QLatin1String("pages")).toArray();
    if (fromIndex_)
        return; // its pages are in the index
    std::vector<LayoutLoader::FamilyMember> members;
    LayoutLoader::members(*doc, file.source, &members, &errors_);
    for (LayoutLoader::FamilyMember& m : members) {
        const auto known = compiledIndex_.constFind(m.name);
        if (known != compiledIndex_.cend()) {
            errors_ << QStringLiteral("%1: %2: page defined twice (also in %3)")
                           .arg(file.source, m.name, files_[size_t(compiled_[size_t(*known)].file)].source);
            continue;
        }
        compiledIndex_.insert(m.name, qsizetype(compiled_.size()));
        compiled_.push_back({n, std::move(m)});
    }
}

void PageLayouts::readSharedFiles() const
{
    for (qsizetype i = 0; i < qsizetype(files_.size()); ++i) {
        if (files_[size_t(i)].helpLines || files_[size_t(i)].blocks)
            readFile(i);
    }
}

bool PageLayouts::writeIndex(QIODevice* device) const
{
    const std::lock_guard lock(mutex_);
    loadAll();
    std::vector<PackedLayouts::File> files;
    files.reserve(files_.size());
    for (const CompiledFile& f : files_)
        files.push_back({f.source, f.blocks, f.helpLines});
    std::vector<PackedLayouts::Source> pages;
    pages.reserve(compiled_.size());
    for (const CompiledPage& p : compiled_) {
        if (const PageLayout* layout = findLoaded(p.member.name))
            pages.push_back({qint32(p.file), layout});
    }
    return PackedLayouts::write(device, files, pages);
}

bool PageLayouts::readIndex()
{
    // Read in place: the index is compiled in uncompressed.
    const QResource resource(IndexFile);
    if (!resource.isValid())
        return false;
    const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
        ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()))
        : resource.uncompressedData();
    std::vector<PackedLayouts::File> packedFiles;
    std::vector<PackedLayouts::Page> packedPages;
    if (!packed_.open(data, &packedFiles, &packedPages))
        return false;
    std::vector<CompiledFile> files(packedFiles.size());
    for (size_t i = 0; i < files.size(); ++i) {
        files[i].source = packedFiles[i].source;
        files[i].blocks = packedFiles[i].blocks;
        files[i].helpLines = packedFiles[i].helpLines;
    }
    std::vector<CompiledPage> pages(packedPages.size());
    QHash<QString, qsizetype> index;
    index.reserve(qsizetype(pages.size()));
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i].member.name = packedPages[i].name;
        pages[i].file = packedPages[i].file;
        pages[i].record = packedPages[i].record;
        index.insert(pages[i].member.name, qsizetype(i));
    }
    files_ = std::move(files);
    compiled_ = std::move(pages);
    compiledIndex_ = std::move(index);
    fromIndex_ = true;
    return true;
}

namespace {

// The program's registry, made or installed once.
struct ProgramLayouts {
    std::mutex mutex;
    std::unique_ptr<PageLayouts> layouts;
};

ProgramLayouts& programLayouts()
{
    static ProgramLayouts program;
    return program;
}

} // namespace

PageLayouts& PageLayouts::instance()
{
    ProgramLayouts& program = programLayouts();
    const std::lock_guard lock(program.mutex);
    if (!program.layouts)
        program.layouts = std::make_unique<PageLayouts>();
    return *program.layouts;
}

bool PageLayouts::install(std::unique_ptr<PageLayouts> layouts)
{
    ProgramLayouts& program = programLayouts();
    const std::lock_guard lock(program.mutex);
    if (program.layouts || !layouts)
        return false;
    program.layouts = std::move(layouts);
    return true;
}

void PageLayouts::build(qsizetype i) const
{
    CompiledPage& p = compiled_[size_t(i)];
    if (p.tried)
        return;
    p.tried = true;
    if (index_.contains(p.member.name))
        return; // given by add() or a loaded file
    PageLayout layout;
    if (fromIndex_) {
        if (packed_.read(p.record, &layout))
            insert(std::move(layout));
        else
            errors_ << QStringLiteral("%1: %2: damaged in the page index").arg(IndexFile, p.member.name);
        return;
    }
    const CompiledFile& file = files_[size_t(p.file)];
    if (p.member.family >= file.families.size())
        return; // the file could not be read: its error is given
    // Building adds to the look-up tables only; the set of pages stays what it was.
    if (LayoutLoader::buildPage(file.families.at(p.member.family).toObject(), p.member.params, file.source, &blocks_,
            &helpLines_, &layout, &errors_))
        insert(std::move(layout));
}

void PageLayouts::loadAll() const
{
    // Read from the files, their errors are given; the index holds none.
    for (qsizetype f = 0; !fromIndex_ && f < qsizetype(files_.size()); ++f)
        readFile(f);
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
    const std::lock_guard lock(mutex_);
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
    const std::lock_guard lock(mutex_);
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
    const std::lock_guard lock(mutex_);
    loadAll();
    return layouts_;
}

const QStringList& PageLayouts::errors() const
{
    const std::lock_guard lock(mutex_);
    loadAll();
    return errors_;
}

void PageLayouts::add(PageLayout layout)
{
    const std::lock_guard lock(mutex_);
    insert(std::move(layout));
}

void PageLayouts::insert(PageLayout layout) const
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
    const std::lock_guard lock(mutex_);
    readSharedFiles(); // the file may use the compiled-in blocks and help lines
    std::vector<PageLayout> pages;
    const bool ok = LayoutLoader::parse(json, source, &pages, errors, &blocks_, &helpLines_);
    for (PageLayout& p : pages) {
        if (const PageLayout* known = findLoaded(p.name))
            *errors << QStringLiteral("%1: %2: page defined twice (also in %3)").arg(source, p.name, known->source);
        insert(std::move(p));
    }
    return ok;
}

} // namespace q3
