#pragma once

#include <QImage>
#include <QList>

// A station's mosaic, kept as the pieces it is made of and drawn when it is shown.
// A thousand stations share a few hundred album covers: their pieces are kept once
// (`MosaicPieces`, shared by pixels), so a station costs a few handles, and the 480
// px picture exists only for the stations shown lately (a small cache of the last
// ones drawn). The picture has the pixels CoversStore::makeMosaic gives. A plain
// picture (a test's, a default's) is kept whole. Copies are cheap; main thread
// for `image` and `thumbnail`, any thread for `fromArtworks`.
class StationMosaic {
public:
    StationMosaic() = default;
    // A picture kept whole: `image` gives it back as it is.
    StationMosaic(const QImage& whole);  // NOLINT(google-explicit-constructor): a picture is a mosaic

    // The mosaic of these artworks at CoversStore::coverSize, its pieces shared with
    // every other mosaic made of the same covers. None for no artworks.
    static StationMosaic fromArtworks(const QList<QImage>& artworks);

    bool isNull() const { return m_pieces.isEmpty(); }
    // The picture: the same image while it stays among the ones drawn lately, made
    // again after. Null for none.
    QImage image() const;
    // The picture at side x side for a small place (a menu, a list), made from the
    // pieces scaled once each; the full picture is never drawn for it. A picture
    // kept whole that is that small already comes back as it is.
    QImage thumbnail(int side) const;
    QSize size() const;

    // The same pieces (shared ones compare as the same).
    bool operator==(const StationMosaic& other) const;
    // The same pixels as the picture.
    friend bool operator==(const StationMosaic& mosaic, const QImage& picture) { return mosaic.image() == picture; }

    // How many full pictures are kept for the stations shown lately.
    static constexpr int drawnKept = 24;

private:
    // One piece: the picture whole (or a crop of a single artwork); four: the grid.
    QList<QImage> m_pieces;
};
