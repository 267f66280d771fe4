/*
 * Holds a cover either as a whole image or as compressed bytes that are decoded on demand. Decoded
 * pictures go to a shared cache keyed by a serial number and a side length. Bytes taken through
 * sharedBytes are deduplicated in a process-wide table of weak references, so equal bytes share
 * one serial and one set of decoded pictures, while fromBytes always starts a new serial.
 */
#include "CompressedCover.h"

#include "CoversStore.h"
#include "DecodedCovers.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <utility>

namespace {

// Each new byte block takes the next serial under an atomic increment, so covers made on different
// threads never share one.
std::atomic<quint64> nextSerial{1};

// Bytes already kept by a cover, by their hash: a cover made of the same bytes again
// takes them. Entries whose covers are all gone are swept when the table has grown
// since it was last swept.
class SharedBytes {
public:
    static SharedBytes& shared()
    {
        static SharedBytes table;
        return table;
    }

    template <typename Bytes, typename Make>
    std::shared_ptr<const Bytes> find(const QByteArray& data, Make make)
    {
        const size_t key = qHash(data);
        const QMutexLocker lock(&m_mutex);
        // Entries with the same hash are compared by content, so a hash collision never returns
        // another cover's bytes, and an expired entry fails to lock and is passed over.
        auto [first, last] = std::as_const(m_kept).equal_range(key);
        for (auto it = first; it != last; ++it) {
            if (auto kept = std::static_pointer_cast<const Bytes>(it->lock()); kept && kept->data == data)
                return kept;
        }
        // Sweeps only once the table has at least doubled since the last sweep, plus 64. For
        // example, after a sweep that leaves 10 entries the next one comes at 84; with 0 it comes
        // at 64.
        if (m_kept.size() >= 2 * m_sweptSize + 64)
            sweep();
        std::shared_ptr<const Bytes> made = make();
        m_kept.insert(key, made);
        return made;
    }

private:
    void sweep()
    {
        m_kept.removeIf([](const auto& entry) { return entry.value().expired(); });
        m_sweptSize = m_kept.size();
    }

    QMutex m_mutex;
    QMultiHash<size_t, std::weak_ptr<const void>> m_kept;
    qsizetype m_sweptSize = 0;
};

// Which picture of a cover's bytes DecodedCovers keeps: the serial and the side.
DecodedCovers::Key keyOf(quint64 serial, int side)
{
    // The serial and the side pick the cache entry, so the same bytes at a different side decode
    // separately.
    return {0, serial, 0, 0, 0, quint64(side)};
}

} // namespace

CompressedCover::CompressedCover(const QImage& whole)
    : m_whole(whole)
{
}

CompressedCover CompressedCover::fromBytes(const QByteArray& bytes)
{
    CompressedCover cover;
    // Empty bytes give a cover with no bytes and a null whole image.
    if (!bytes.isEmpty())
        cover.m_bytes = std::make_shared<const Bytes>(Bytes{bytes, nextSerial++});
    return cover;
}

CompressedCover CompressedCover::sharedBytes(const QByteArray& bytes)
{
    CompressedCover cover;
    if (!bytes.isEmpty())
        cover.m_bytes = SharedBytes::shared().find<Bytes>(
            bytes, [&] { return std::make_shared<const Bytes>(Bytes{bytes, nextSerial++}); });
    return cover;
}

QImage CompressedCover::image() const
{
    if (!m_bytes)
        return m_whole;
    // The decoder captures a copy of the cover, which keeps its bytes alive until the cache has
    // run it.
    return DecodedCovers::shared().picture(keyOf(m_bytes->serial, CoversStore::coverSize),
                                           [cover = *this] { return cover.decodedImage(); });
}

QImage CompressedCover::thumbnail(int side) const
{
    // A cover built from a whole image returns that image as it is, whatever side is asked for.
    if (!m_bytes)
        return m_whole;
    if (side <= 0)
        return {};
    return DecodedCovers::shared().picture(keyOf(m_bytes->serial, side),
                                           [cover = *this, side] { return cover.decodedThumbnail(side); });
}

QImage CompressedCover::decodedImage() const
{
    if (!m_bytes)
        return m_whole;
    const QImage decoded = ImageFile::decode(m_bytes->data, CoversStore::coverSize);
    // A failed decode stays null rather than being cropped.
    return decoded.isNull() ? decoded : CoversStore::squareCrop(decoded, CoversStore::coverSize);
}

QImage CompressedCover::decodedThumbnail(int side) const
{
    if (!m_bytes)
        return m_whole;
    if (side <= 0)
        return {};
    const QImage decoded = ImageFile::decode(m_bytes->data, side);
    return decoded.isNull() ? decoded : CoversStore::squareCrop(decoded, side);
}

qsizetype CompressedCover::keptBytes() const
{
    // Counts the compressed size when there are bytes, otherwise the whole image's memory size.
    return m_bytes ? m_bytes->data.size() : m_whole.sizeInBytes();
}

bool CompressedCover::operator==(const CompressedCover& other) const
{
    // Two covers backed by bytes are equal when they share the bytes or have equal contents; a
    // byte-backed cover never equals a whole-image one.
    if (m_bytes || other.m_bytes)
        return m_bytes && other.m_bytes && (m_bytes == other.m_bytes || m_bytes->data == other.m_bytes->data);
    return m_whole == other.m_whole;
}
