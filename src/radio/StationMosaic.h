#pragma once

#include "CompressedCover.h"

#include <QByteArray>
#include <QImage>
#include <QList>

// A station's mosaic, kept as what it is made of and drawn when it is shown. Made
// of the artworks' own bytes, as Music hands them (`fromArtworkBytes`), it keeps
// those bytes, shared with every other mosaic made of the same covers
// (CompressedCover::sharedBytes), and its pictures are decoded on DecodedCovers'
// worker when a view asks for them and kept there while they are drawn lately: a
// library with a cover per album costs its covers' bytes, not a decoded piece per
// cover. Made of pictures (the web's artwork, a test's), it keeps the decoded
// pieces (`MosaicPieces`, shared by pixels) and draws at once. The picture has the
// pixels CoversStore::makeMosaic gives. A plain picture (a default's) is kept
// whole. Copies are cheap; main thread for `image` and `thumbnail`, any thread for
// the rest.
class StationMosaic {
public:
    StationMosaic() = default;
    // A picture kept whole: `image` gives it back as it is.
    StationMosaic(const QImage& whole);  // NOLINT(google-explicit-constructor): a picture is a mosaic

    // The mosaic of these artworks at CoversStore::coverSize, its pieces shared with
    // every other mosaic made of the same covers. None for no artworks.
    static StationMosaic fromArtworks(const QList<QImage>& artworks);
    // The mosaic of the artworks in these bytes (each a picture), kept as the bytes
    // of the ones it shows (the first, or the first four). None for no artworks.
    static StationMosaic fromArtworkBytes(const QList<QByteArray>& artworks);

    bool isNull() const { return m_pieces.isEmpty() && m_artworks.isEmpty(); }
    // The picture: the same image while it stays among the ones drawn lately, made
    // again after. Of artworks' bytes: null while it is decoded (DecodedCovers::arrived
    // follows). Null for none.
    QImage image() const;
    // The picture at side x side for a small place (a menu, a list), made from the
    // pieces scaled once each; the full picture is never drawn for it. A picture
    // kept whole that is that small already comes back as it is. Of artworks' bytes:
    // null while it is decoded, as image().
    QImage thumbnail(int side) const;
    // What image() and thumbnail() give once decoded, made now and kept nowhere. Any
    // thread; costly, so not the main thread.
    QImage decodedImage() const;
    QImage decodedThumbnail(int side) const;
    QSize size() const;

    // The same pieces (shared ones compare as the same).
    bool operator==(const StationMosaic& other) const;
    // The same pixels as the picture (decodedImage: costly, so not the main thread's).
    friend bool operator==(const StationMosaic& mosaic, const QImage& picture)
    {
        return mosaic.decodedImage() == picture;
    }

    // How many full pictures made of decoded pieces are kept for the stations shown lately.
    static constexpr int drawnKept = 24;

private:
    // One piece: the picture whole (or a crop of a single artwork); four: the grid.
    QList<QImage> m_pieces;
    // Or the artworks' bytes: one (its crop) or four (the grid).
    QList<CompressedCover> m_artworks;
};
