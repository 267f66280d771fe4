#pragma once

#include "PictureWorker.h"

#include <QImage>
#include <QObject>

#include <array>
#include <functional>
#include <list>
#include <unordered_map>
#include <unordered_set>

// The covers' pictures kept decoded: only those drawn lately, within a bound in
// bytes. A cover is kept as its compressed bytes (CompressedCover, the pieces of a
// StationMosaic) and decoded here when a view asks for it: a library with a cover
// per album then costs its files' bytes, not a decoded picture per cover. A picture
// not kept is made on a worker (one thread) and `arrived` tells the views to ask
// again; until then they show what stands in for it. The least recently asked go
// first when the bound is passed, but never a picture someone else still holds (a
// view showing it): dropping it would free nothing, and the view asking again would
// flicker. Main thread.
class DecodedCovers : public QObject {
    Q_OBJECT

public:
    // Which picture: the serials of the bytes it is made of (CoverBytes), how they
    // are put together and the side it is made at. Equal keys make equal pictures.
    using Key = std::array<quint64, 6>;
    using Make = std::function<QImage()>;

    explicit DecodedCovers(qsizetype keptBytesAtMost = defaultKeptBytes, QObject* parent = nullptr);
    // Never destroyed: a worker may still be decoding at exit.
    static DecodedCovers& shared();

    // The picture kept for key, now the most recently asked; a null one when it is
    // not kept, after which make runs on the worker (once, however often it is
    // asked meanwhile) and `arrived` follows once it is kept.
    QImage picture(const Key& key, const Make& make);
    // The picture kept for key, without asking for it; null when there is none.
    QImage kept(const Key& key) const;
    // What the pictures kept take, in bytes, and the most kept for those no one else holds.
    qsizetype keptBytes() const { return m_keptBytes; }
    qsizetype keptBytesAtMost() const { return m_keptBytesAtMost; }
    // Pictures asked for and not made yet.
    qsizetype making() const { return qsizetype(m_making.size()); }

    // 32 MB: the strip's covers, full screen's tiles and the backdrop (480 px, 0.9 MB
    // each) several times over, and the small ones of a settings page or a menu.
    static constexpr qsizetype defaultKeptBytes = qsizetype(32) * 1024 * 1024;

Q_SIGNALS:
    // Pictures asked for were made: whoever got none asks again. Once a turn, however
    // many arrived in it.
    void arrived();

private:
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept { return qHashRange(key.begin(), key.end()); }
    };
    struct Entry {
        Key key;
        QImage picture;
    };
    void keep(const Key& key, const QImage& picture);
    void dropBeyondBound();

    qsizetype m_keptBytesAtMost;
    qsizetype m_keptBytes = 0;
    // Most recently asked first.
    std::list<Entry> m_recent;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_index;
    std::unordered_set<Key, KeyHash> m_making;
    bool m_arrivalTold = false;
    PictureWorker m_worker;
};
