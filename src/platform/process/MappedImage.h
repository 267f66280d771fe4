#pragma once

#include <QImage>
#include <QSize>

// A large picture whose pixels lie in a mapping of their own, given back to the system
// when its last copy goes. Made from malloc, a screen-sized picture made on one thread
// and freed on another is cut from a malloc arena (glibc's threshold for a mapping of
// its own has grown past it by then: `PagesAhead::heapRoomAhead`), and what each such
// picture left free lay amid blocks still in use: the arena grew by a screen's worth
// at a time as pictures came and went, and kept it.
namespace MappedImage {

// An image of `size` and `format` on fresh zeroed pages, made present in one call
// rather than faulted page by page as it is first written. A null image for an empty
// size, a format with no pixels, or when the system has no memory to map. Any thread.
QImage make(QSize size, QImage::Format format);

} // namespace MappedImage
