#include "CoversStore.h"

#include "platform/files/ImageFile.h"

#include "music/MusicBridge.h"
#include "platform/files/AppFolders.h"
#include "platform/files/Defaults.h"
#include "platform/files/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace CoversStore {

namespace {

constexpr auto coverFormat = QImage::Format_ARGB32_Premultiplied;
const QString albumPrefix = QStringLiteral("album:");

bool hasSize(const QImage& image) { return image.width() > 0 && image.height() > 0; }

// A transparent n x n image; null when it cannot be made.
QImage transparentSquare(int n)
{
    if (n <= 0)
        return {};
    QImage square(n, n, coverFormat);
    if (!square.isNull())
        square.fill(Qt::transparent);
    return square;
}

// The image's centred square scaled to n x n; null when that cannot be made.
QImage centreSquare(const QImage& image, int n)
{
    if (n <= 0 || !hasSize(image))
        return {};
    const int m = std::min(image.width(), image.height());
    // Cut the square out first, so smoothing at its edges never pulls in the
    // pixels around it.
    const QImage square =
        image.copy((image.width() - m) / 2, (image.height() - m) / 2, m, m).convertToFormat(coverFormat);
    if (square.isNull())
        return {};
    QImage scaled = square.scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(coverFormat);
    if (scaled.isNull())
        return {};
    scaled.setDevicePixelRatio(1.0);
    return scaled;
}

} // namespace

QString coversFolder()
{
    // Asked afresh each time: cheap, and it follows XDG_DATA_HOME when that changes.
    return AppFolders::applicationPath(QStringLiteral("Covers"));
}

namespace {

// A station's cover file in the covers folder.
QString coverFileName(const QString& id)
{
    const bool album = id.startsWith(albumPrefix);
    const QString digits = MusicBridge::hexDigits(album ? id.mid(albumPrefix.size()) : id);
    return (album ? QStringLiteral("album-") : QString()) + digits + QStringLiteral(".png");
}

} // namespace

QString coverFilePath(const QString& id)
{
    return coversFolder() + u'/' + coverFileName(id);
}

namespace {

std::optional<CoverStyle> styleIn(const QVariantMap& styles, const QString& id)
{
    const QVariant entry = styles.value(id);
    if (entry.typeId() != QMetaType::QString)
        return std::nullopt;
    return coverStyleFromText(entry.toString());
}

} // namespace

std::optional<CoverStyle> storedCoverStyle(const QString& id)
{
    const std::optional<QVariantMap> styles = Defaults::standard().dictionaryValue(coverStylesKey);
    if (!styles)
        return std::nullopt;
    return styleIn(*styles, id);
}

Shelf::Shelf()
    : m_styles(Defaults::standard().dictionaryValue(coverStylesKey).value_or(QVariantMap()))
    , m_folder(coversFolder())
{
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    m_files = QSet<QString>(names.cbegin(), names.cend());
}

QImage Shelf::cover(const QString& id) const
{
    // Most stations have no cover of their own: no path is made for them.
    if (m_files.isEmpty())
        return {};
    const QString name = coverFileName(id);
    if (!m_files.contains(name))
        return {};
    return CoverImage::readFile(m_folder + u'/' + name);
}

std::optional<CoverStyle> Shelf::style(const QString& id) const
{
    return styleIn(m_styles, id);
}

void storeCoverStyle(std::optional<CoverStyle> style, const QString& id)
{
    Defaults& defaults = Defaults::standard();
    QVariantMap styles = defaults.dictionaryValue(coverStylesKey).value_or(QVariantMap());
    if (style)
        styles.insert(id, coverStyleText(*style));
    else
        styles.remove(id);
    defaults.setDictionary(coverStylesKey, styles);
}

void moveCover(const QString& oldID, const QString& newID)
{
    if (const std::optional<CoverStyle> style = storedCoverStyle(oldID); style && !storedCoverStyle(newID))
        storeCoverStyle(style, newID);

    const QString oldPath = coverFilePath(oldID);
    const QString newPath = coverFilePath(newID);
    // QFile::rename never replaces an existing file, so a cover that appears
    // meanwhile is safe too. A failed move keeps the old file where it was.
    if (QFileInfo::exists(oldPath) && !QFileInfo::exists(newPath))
        QFile::rename(oldPath, newPath);
}

QImage readCover(const QString& id)
{
    return CoverImage::readFile(coverFilePath(id));
}

void readCoverLater(const QString& id, std::function<void(QImage)> done)
{
    CoverImage::readFileLater(coverFilePath(id), std::move(done));
}

bool writeCover(const QString& id, const QImage& image)
{
    const std::optional<QByteArray> png = pngData(image);
    if (!png)
        return false;
    return !saveFile(coverFilePath(id), *png).has_value();  // on failure the old cover stays
}

QImage squareCrop(const QImage& image, int n)
{
    const QImage cropped = hasSize(image) ? centreSquare(image, n) : transparentSquare(n);
    return cropped.isNull() ? image : cropped;
}

QImage shrunkTo(const QImage& image, int n)
{
    const QSize size = ImageFile::decodedSize(image.size(), n);
    if (size == image.size())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<QByteArray> pngData(const QImage& image)
{
    if (!hasSize(image))
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

QList<QImage> mosaicPieces(const QList<QImage>& images, int n)
{
    if (images.isEmpty())
        return {};
    if (images.size() < 4)
        return {squareCrop(images.first(), n)};
    QList<QImage> pieces;
    for (int j = 0; j < 4; ++j)
        pieces.append(centreSquare(images[j], n / 2));
    return pieces;
}

std::optional<QImage> composeMosaic(const QList<QImage>& pieces, int n)
{
    if (pieces.isEmpty())
        return std::nullopt;
    if (pieces.size() < 4)
        return pieces.first();

    QImage mosaic = transparentSquare(n);
    if (mosaic.isNull())
        return std::nullopt;
    const int half = n / 2;
    QPainter painter(&mosaic);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int j = 0; j < 4; ++j) {
        // Row by row from the top: first top left, ..., fourth bottom right.
        if (!pieces[j].isNull())
            painter.drawImage(QRect(half * (j % 2), half * (j / 2), half, half), pieces[j]);
    }
    painter.end();
    return mosaic;
}

std::optional<QImage> makeMosaic(const QList<QImage>& images, int n)
{
    return composeMosaic(mosaicPieces(images, n), n);
}

} // namespace CoversStore
