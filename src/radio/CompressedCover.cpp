#include "CompressedCover.h"

#include "CoversStore.h"

#include <QList>

#include <atomic>
#include <utility>

namespace {

std::atomic<quint64> nextSerial{1};

// The pictures drawn lately, by the serial of their bytes; the oldest drawn goes first.
class DrawnCovers {
public:
    static DrawnCovers& shared()
    {
        static DrawnCovers drawn;
        return drawn;
    }

    QImage picture(quint64 serial, const QByteArray& bytes)
    {
        for (qsizetype i = 0; i < m_recent.size(); ++i) {
            if (m_recent[i].first == serial) {
                m_recent.move(i, 0);
                return m_recent.first().second;
            }
        }
        const QImage decoded = ImageFile::decode(bytes, CoversStore::coverSize);
        const QImage made = decoded.isNull() ? decoded : CoversStore::squareCrop(decoded, CoversStore::coverSize);
        m_recent.prepend({serial, made});
        if (m_recent.size() > CompressedCover::drawnKept)
            m_recent.removeLast();
        return made;
    }

private:
    QList<std::pair<quint64, QImage>> m_recent;
};

} // namespace

CompressedCover::CompressedCover(const QImage& whole)
    : m_whole(whole)
{
}

CompressedCover CompressedCover::fromBytes(const QByteArray& bytes)
{
    CompressedCover cover;
    if (!bytes.isEmpty())
        cover.m_bytes = std::make_shared<const Bytes>(Bytes{bytes, nextSerial++});
    return cover;
}

QImage CompressedCover::image() const
{
    if (!m_bytes)
        return m_whole;
    return DrawnCovers::shared().picture(m_bytes->serial, m_bytes->data);
}

QImage CompressedCover::thumbnail(int side) const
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
    return m_bytes ? m_bytes->data.size() : m_whole.sizeInBytes();
}

bool CompressedCover::operator==(const CompressedCover& other) const
{
    if (m_bytes || other.m_bytes)
        return m_bytes && other.m_bytes && (m_bytes == other.m_bytes || m_bytes->data == other.m_bytes->data);
    return m_whole == other.m_whole;
}
