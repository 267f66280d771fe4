#pragma once

#include "look/CoverStyle.h"
#include "music/CoverImage.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSet>
#include <QVariantMap>
#include <QString>

#include <functional>
#include <optional>

// What the station covers rest on: the per-station style choices in the user
// defaults, the users' own cover pictures (one PNG per station), and the picture
// operations that bring every cover to the same square size. Plain functions that
// keep no state; the files and defaults on the main thread only unless said
// otherwise, the picture operations (squareCrop, pngData, makeMosaic) on any thread.
namespace CoversStore {

// The side of every cover the radio makes, in pixels.
inline constexpr int coverSize = CoverImage::largestCoverSide;
// The largest side a preview is kept at: the now-playing thumbnail is drawn far
// smaller, even on a dense screen.
inline constexpr int previewSize = 160;

// User-defaults dictionary from station id to the CoverStyle text.
inline const QString coverStylesKey = QStringLiteral("coverStyles");

// <application folder>/Covers. Not created here.
QString coversFolder();
// The station's cover file: "album:" is dropped, only hexadecimal digits of the
// rest remain, albums get the prefix "album-", then ".png". Never looks at the disk.
QString coverFilePath(const QString& id);

// The station's own style; none when it has no entry or the entry is no style.
std::optional<CoverStyle> storedCoverStyle(const QString& id);
// Sets (or, for none, removes) the station's entry and writes the whole dictionary back.
void storeCoverStyle(std::optional<CoverStyle> style, const QString& id);

// Carries a station's style entry and cover file over to its new id, never
// overwriting what the new id has already. The old entry stays.
void moveCover(const QString& oldID, const QString& newID);

// The station's cover file; a null image when there is none, it is no regular
// file, is larger than CoverImage::maxBytes or is no image. Decoded to at most
// coverSize. Any thread.
QImage readCover(const QString& id);
// readCover() on a worker thread; done runs later on the main thread, exactly once.
void readCoverLater(const QString& id, std::function<void(QImage)> done);
// Writes the image as the station's cover (PNG), making the covers folder first.
// The old file stays whole until the new one is complete. False on any failure.
bool writeCover(const QString& id, const QImage& image);

// The centred square of the image, scaled smoothly to n x n (premultiplied ARGB).
// An image without size gives a transparent square; when no n x n image can be
// made the image comes back unchanged.
QImage squareCrop(const QImage& image, int n);
// The image scaled down smoothly to ImageFile::decodedSize (its shorter side n, its
// longer at most 4n, aspect kept); unchanged when it is that small already.
QImage shrunkTo(const QImage& image, int n);
// The image as PNG bytes; none when it cannot be encoded.
std::optional<QByteArray> pngData(const QImage& image);
// None for no images; fewer than four: the first one cropped; otherwise the first
// four in a 2x2 grid (first top left, second top right, third bottom left, fourth
// bottom right), each from its centred square, an image without size left empty.
std::optional<QImage> makeMosaic(const QList<QImage>& images, int n);
// makeMosaic in two steps, so that a mosaic can be kept as its pieces and made
// again when it is shown: the pieces (none for no images; one n x n crop for
// fewer than four; else four n/2 x n/2 centred squares, null for an image without
// size), then the picture they make (the one piece as it is; four in the grid,
// each drawn into its quarter).
QList<QImage> mosaicPieces(const QList<QImage>& images, int n);
std::optional<QImage> composeMosaic(const QList<QImage>& pieces, int n);

// The covers of many stations at once (a dial of a thousand, when the library
// arrives): the folder is listed and the style dictionary read once, not once a
// station, and only files that are there are opened. Answers as readCover() and
// storedCoverStyle() would when it was made. Main thread.
class Shelf {
public:
    Shelf();
    QImage cover(const QString& id) const;
    std::optional<CoverStyle> style(const QString& id) const;

private:
    QVariantMap m_styles;
    QString m_folder;
    QSet<QString> m_files;
};

} // namespace CoversStore
