#include "StationMosaic.h"

#include "CoversStore.h"
#include "DecodedCovers.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The pieces of every mosaic, each kept once by its pixels: a cover that appears in
// a hundred stations' mosaics is one image. A piece no mosaic holds any more is
// dropped when the store has grown since it was last swept.
class MosaicPieces {
public:
    static MosaicPieces& shared()
    {
        static MosaicPieces pieces;
        return pieces;
    }

    QImage intern(const QImage& piece)
    {
        if (piece.isNull())
            return piece;
        const size_t key = qHashBits(piece.constBits(), size_t(piece.sizeInBytes()), qHash(piece.size()));
        const QMutexLocker lock(&m_mutex);
        auto [first, last] = std::as_const(m_pieces).equal_range(key);
        for (auto it = first; it != last; ++it) {
            if (it->size() == piece.size() && it->format() == piece.format() && *it == piece)
                return *it;
        }
        if (m_pieces.size() >= 2 * m_sweptSize + 64)
            sweep();
        m_pieces.insert(key, piece);
        return piece;
    }

private:
    void sweep()
    {
        // Only the store holds it: no station shows it any more.
        m_pieces.removeIf([](const auto& entry) { return entry.value().isDetached(); });
        m_sweptSize = m_pieces.size();
    }

    QMutex m_mutex;
    QMultiHash<size_t, QImage> m_pieces;
    qsizetype m_sweptSize = 0;
};

// The full pictures drawn lately, by their pieces; the oldest drawn goes first.
class DrawnMosaics {
public:
    static DrawnMosaics& shared()
    {
        static DrawnMosaics drawn;
        return drawn;
    }

    QImage picture(const QList<QImage>& pieces)
    {
        const Key key = keyOf(pieces);
        for (qsizetype i = 0; i < m_recent.size(); ++i) {
            if (m_recent[i].first == key) {
                m_recent.move(i, 0);
                return m_recent.first().second;
            }
        }
        const QImage made = CoversStore::composeMosaic(pieces, CoversStore::coverSize).value_or(QImage());
        m_recent.prepend({key, made});
        if (m_recent.size() > StationMosaic::drawnKept)
            m_recent.removeLast();
        return made;
    }

    // A piece scaled for small places, by piece and side; as few as the covers.
    QImage scaledPiece(const QImage& piece, int side)
    {
        if (piece.isNull())
            return piece;
        const std::pair<qint64, int> key{piece.cacheKey(), side};
        if (const auto found = m_scaled.constFind(key); found != m_scaled.cend())
            return *found;
        if (m_scaled.size() > 4096)
            m_scaled.clear();
        const QImage scaled = piece.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.insert(key, scaled);
        return scaled;
    }

private:
    using Key = std::array<qint64, 4>;
    static Key keyOf(const QList<QImage>& pieces)
    {
        Key key{};
        for (qsizetype i = 0; i < pieces.size() && i < 4; ++i)
            key[size_t(i)] = pieces[i].isNull() ? 0 : pieces[i].cacheKey();
        return key;
    }

    QList<std::pair<Key, QImage>> m_recent;
    QHash<std::pair<qint64, int>, QImage> m_scaled;
};

// The mosaic's pieces at side x side for a small place: one piece whole when it is
// that small already, else each scaled by `scaled` and put together.
template <typename Scaled>
QImage thumbnailOf(const QList<QImage>& pieces, int side, Scaled scaled)
{
    if (pieces.isEmpty() || side <= 0)
        return {};
    if (pieces.size() < 4) {
        const QImage& whole = pieces.first();
        return whole.width() <= side && whole.height() <= side ? whole : scaled(whole, side);
    }
    QList<QImage> small;
    for (const QImage& piece : pieces)
        small.append(scaled(piece, side / 2));
    return CoversStore::composeMosaic(small, side / 2 * 2).value_or(QImage());
}

QImage scaledOnce(const QImage& piece, int side)
{
    return piece.isNull() ? piece : piece.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The pictures in the artworks' bytes, as Music's reply is read.
QList<QImage> decodedArtworks(const QList<CompressedCover>& artworks)
{
    QList<QImage> images;
    for (const CompressedCover& artwork : artworks)
        images.append(QImage::fromData(artwork.bytes()));
    return images;
}

} // namespace

StationMosaic::StationMosaic(const QImage& whole)
{
    if (!whole.isNull())
        m_pieces = {whole};
}

StationMosaic StationMosaic::fromArtworks(const QList<QImage>& artworks)
{
    StationMosaic mosaic;
    for (const QImage& piece : CoversStore::mosaicPieces(artworks, CoversStore::coverSize))
        mosaic.m_pieces.append(MosaicPieces::shared().intern(piece));
    // A single piece that could not be made is no picture.
    if (mosaic.m_pieces.size() == 1 && mosaic.m_pieces.first().isNull())
        mosaic.m_pieces.clear();
    return mosaic;
}

StationMosaic StationMosaic::fromArtworkBytes(const QList<QByteArray>& artworks)
{
    StationMosaic mosaic;
    // As CoversStore::mosaicPieces takes them: the first alone, or the first four.
    const qsizetype shown = artworks.size() < 4 ? std::min<qsizetype>(1, artworks.size()) : 4;
    for (qsizetype i = 0; i < shown; ++i)
        mosaic.m_artworks.append(CompressedCover::sharedBytes(artworks[i]));
    return mosaic;
}

namespace {

// Which picture of a mosaic of artworks' bytes DecodedCovers keeps: how many
// artworks, their serials and the side.
DecodedCovers::Key keyOf(const QList<CompressedCover>& artworks, int side)
{
    DecodedCovers::Key key{quint64(artworks.size())};
    for (qsizetype i = 0; i < artworks.size() && i < 4; ++i)
        key[size_t(i) + 1] = artworks[i].serial();
    key[5] = quint64(side);
    return key;
}

} // namespace

QImage StationMosaic::image() const
{
    if (!m_artworks.isEmpty())
        return DecodedCovers::shared().picture(keyOf(m_artworks, CoversStore::coverSize),
                                               [mosaic = *this] { return mosaic.decodedImage(); });
    if (m_pieces.size() < 4)
        return m_pieces.isEmpty() ? QImage() : m_pieces.first();
    return DrawnMosaics::shared().picture(m_pieces);
}

QImage StationMosaic::thumbnail(int side) const
{
    if (side <= 0)
        return {};
    if (!m_artworks.isEmpty())
        return DecodedCovers::shared().picture(keyOf(m_artworks, side),
                                               [mosaic = *this, side] { return mosaic.decodedThumbnail(side); });
    return thumbnailOf(m_pieces, side,
                       [](const QImage& piece, int n) { return DrawnMosaics::shared().scaledPiece(piece, n); });
}

QImage StationMosaic::decodedImage() const
{
    if (!m_artworks.isEmpty())
        return CoversStore::makeMosaic(decodedArtworks(m_artworks), CoversStore::coverSize).value_or(QImage());
    return CoversStore::composeMosaic(m_pieces, CoversStore::coverSize).value_or(QImage());
}

QImage StationMosaic::decodedThumbnail(int side) const
{
    const QList<QImage> pieces = m_artworks.isEmpty()
                                     ? m_pieces
                                     : CoversStore::mosaicPieces(decodedArtworks(m_artworks), CoversStore::coverSize);
    return thumbnailOf(pieces, side, scaledOnce);
}

QSize StationMosaic::size() const
{
    if (!m_artworks.isEmpty())
        return {CoversStore::coverSize, CoversStore::coverSize};
    if (m_pieces.isEmpty())
        return {};
    if (m_pieces.size() < 4)
        return m_pieces.first().size();
    return {CoversStore::coverSize, CoversStore::coverSize};
}

bool StationMosaic::operator==(const StationMosaic& other) const
{
    if (m_pieces.size() != other.m_pieces.size() || m_artworks.size() != other.m_artworks.size())
        return false;
    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        if (m_pieces[i].cacheKey() != other.m_pieces[i].cacheKey())
            return false;
    }
    for (qsizetype i = 0; i < m_artworks.size(); ++i) {
        if (m_artworks[i].serial() != other.m_artworks[i].serial())
            return false;
    }
    return true;
}
