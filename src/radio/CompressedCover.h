#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>

// A station's picture kept as its compressed bytes (CoverImage::compress) and
// decoded when it is drawn: a thousand playlists with artwork of their own cost
// some tens of kilobytes each, not a 480 px picture each. The picture is the
// centred square at CoversStore::coverSize, as squareCrop makes it, and exists only
// for the covers drawn lately (a small cache of the last ones); a thumbnail is
// decoded straight at its small size. A plain picture (a test's) is kept whole.
// Copies are cheap and share the bytes; main thread for `image` and `thumbnail`,
// any thread for the rest.
class CompressedCover {
public:
    CompressedCover() = default;
    // A picture kept whole: `image` and `thumbnail` give it back as it is.
    CompressedCover(const QImage& whole);  // NOLINT(google-explicit-constructor): a picture is a cover

    // Bytes CoverImage::compress made (or any picture's file bytes); none for none.
    static CompressedCover fromBytes(const QByteArray& bytes);

    bool isNull() const { return !m_bytes && m_whole.isNull(); }
    // The picture: the same image while it stays among the ones drawn lately,
    // decoded again after. Null for none, or for bytes that are no picture.
    QImage image() const;
    // The picture at side x side for a small place (a list, a menu), decoded at
    // that size; a picture kept whole comes back as it is.
    QImage thumbnail(int side) const;
    // The bytes this cover keeps while it is not drawn.
    qsizetype keptBytes() const;

    // The same bytes (shared ones compare at once), or pictures kept whole with the
    // same pixels.
    bool operator==(const CompressedCover& other) const;

    // How many decoded pictures are kept for the covers drawn lately: the player's
    // strip shows six at a time.
    static constexpr int drawnKept = 12;

private:
    struct Bytes {
        QByteArray data;
        // Which cover a decoded picture in the cache belongs to: unique for the
        // run, unlike the address of bytes freed meanwhile.
        quint64 serial = 0;
    };
    std::shared_ptr<const Bytes> m_bytes;
    QImage m_whole;
};
