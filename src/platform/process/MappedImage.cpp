/*
 * Makes QImages on an anonymous private mapping made present at once, whose pages go back to the
 * system through munmap when QImage calls its cleanup. Mapping carries the bounds that cleanup
 * needs and is deleted along with the mapping.
 */
#include "MappedImage.h"

#include <sys/mman.h>

#include <cstddef>
#include <limits>

namespace MappedImage {

namespace {

struct Mapping {
    void* start;
    std::size_t length;
};

void unmap(void* info)
{
    const auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

} // namespace

QImage make(QSize size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth <= 0)
        return {};
    // Rows aligned to 4 bytes, as QImage lays its own out.
    const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
    // Width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes a row; refused when rows times height
    // would overflow qsizetype.
    if (bytesPerLine > std::numeric_limits<qsizetype>::max() / size.height())
        return {};
    const auto length = std::size_t(bytesPerLine * size.height());
    void* start = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (start == MAP_FAILED)
        return {};
    auto* mapping = new Mapping{start, length};
    QImage image(static_cast<uchar*>(start), size.width(), size.height(), bytesPerLine, format, unmap, mapping);
    // A QImage that refuses the pixels never calls its cleanup.
    if (image.isNull())
        unmap(mapping);
    return image;
}

} // namespace MappedImage
