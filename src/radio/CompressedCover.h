#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>

// A station's picture kept as its compressed bytes (CoverImage::compress, or a
// picture file's own bytes) and decoded when it is drawn: a thousand playlists with
// artwork of their own cost some tens of kilobytes each, not a 480 px picture each.
// The picture is the centred square at CoversStore::coverSize, as squareCrop makes
// it; it is decoded on DecodedCovers' worker and kept there while it is drawn lately
// (`image` and `thumbnail` give none until then). A plain picture (a test's, a
// user's own cover) is kept whole. Copies are cheap and share the bytes; main thread
// for `image` and `thumbnail`, any thread for the rest.
class CompressedCover {
public:
    CompressedCover() = default;
    // A picture kept whole: `image` and `thumbnail` give it back as it is.
    CompressedCover(const QImage& whole);  // NOLINT(google-explicit-constructor): a picture is a cover

    // Bytes CoverImage::compress made (or any picture's file bytes); none for none.
    static CompressedCover fromBytes(const QByteArray& bytes);
    // As fromBytes, but bytes given again while a cover made of them lives come back
    // as that cover: one copy and one serial, so their decoded pictures are shared
    // (an album's cover in the mosaics of a hundred stations).
    static CompressedCover sharedBytes(const QByteArray& bytes);

    bool isNull() const { return !m_bytes && m_whole.isNull(); }
    // The picture, as decodedImage makes it, kept by DecodedCovers while it is drawn
    // lately; null while it is decoded (DecodedCovers::arrived follows) and for none.
    QImage image() const;
    // The picture at side x side for a small place (a list, a menu), as
    // decodedThumbnail makes it, kept as image() is; a picture kept whole comes back as
    // it is.
    QImage thumbnail(int side) const;
    // What image() and thumbnail() give once decoded, made now, kept nowhere. Null for
    // none, or for bytes that are no picture. Any thread; costly, so not the main thread.
    QImage decodedImage() const;
    QImage decodedThumbnail(int side) const;
    // The bytes this cover keeps while it is not drawn.
    qsizetype keptBytes() const;
    // The bytes themselves (none for a picture kept whole), and which bytes they are
    // for the run (0 for none): DecodedCovers' keys.
    QByteArray bytes() const { return m_bytes ? m_bytes->data : QByteArray(); }
    quint64 serial() const { return m_bytes ? m_bytes->serial : 0; }

    // The same bytes (shared ones compare at once), or pictures kept whole with the
    // same pixels.
    bool operator==(const CompressedCover& other) const;

private:
    struct Bytes {
        QByteArray data;
        // Which cover a decoded picture belongs to: unique for the run, unlike the
        // address of bytes freed meanwhile.
        quint64 serial = 0;
    };
    std::shared_ptr<const Bytes> m_bytes;
    QImage m_whole;
};
