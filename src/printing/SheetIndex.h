#pragma once

#include "printing/TemplateBooks.h"

#include <QIODevice>

#include <optional>
#include <vector>

namespace q3 {

// The names and tags of the compiled-in pages, in the registry's order, as
// the build writes them from the page layouts (index/SheetIndexTool): the
// template books are planned from them without reading a layout.
namespace SheetIndex {

// Writes pages to device; false when the device fails.
bool write(const std::vector<TemplatePage>& pages, QIODevice* device);
// The pages written to device; none when it holds no index.
std::optional<std::vector<TemplatePage>> read(QIODevice* device);
// The index compiled into the program; none when it is missing.
std::optional<std::vector<TemplatePage>> compiled();

} // namespace SheetIndex

} // namespace q3
