#pragma once

#include "music/CoverImage.h"
#include "platform/SharedInstance.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// Looks a song up in the iTunes Search API and downloads the cover its first hit
// names, for songs whose artwork Music does not have. Two GETs in a row; a few
// searches run at once, the others wait their turn in the order they came. Every
// answer is bounded in size and time, and read off the main thread. Never talks
// to Music.
class ArtworkSearch {
public:
    // A null image means none was found.
    using Completion = std::function<void(const QImage&)>;

    // The search endpoint, a text setting; absent, empty or no URL: the public service.
    static inline const QString endpointKey = QStringLiteral("artworkSearchEndpoint");
    static inline const QString defaultEndpoint = QStringLiteral("https://itunes.apple.com/search");
    // Stands for the platform client's default, so that a silent server cannot hold
    // a search for ever.
    static constexpr int transferTimeoutMs = 60'000;
    // A search answer is a short JSON text; a longer one is abandoned.
    static constexpr qint64 searchAnswerBytes = 1024 * 1024;

    struct Limits {
        // Each request's whole time, however the server sends.
        int deadlineMs = transferTimeoutMs;
        qint64 searchBytes = searchAnswerBytes;
        qint64 imageBytes = CoverImage::maxBytes;
        // Searches under way at once (two GETs and a decode each); the rest wait.
        int searchesAtOnce = 4;
    };

    ArtworkSearch();
    explicit ArtworkSearch(const Limits& limits);
    virtual ~ArtworkSearch() = default;
    ArtworkSearch(const ArtworkSearch&) = delete;
    ArtworkSearch& operator=(const ArtworkSearch&) = delete;

    // Returns at once. The completion runs later, exactly once, on the main thread,
    // always posted (also when the search fails at once). Every failure gives none.
    virtual void searchArtwork(const QString& title, const QString& artist, Completion completion);

    // The process-wide search, unless a test installed another.
    static ArtworkSearch& shared() { return SharedInstance<ArtworkSearch>::current(); }

    // The artist's first name before any "," or "&", one space, and the title
    // without its bracketed remarks. Neither is trimmed.
    static QString searchTerm(const QString& title, const QString& artist);
    static QUrl endpoint();
    // The endpoint with exactly the query term, entity=song, limit=1.
    static QUrl searchURL(const QString& term);
    // The first hit's 300-pixel artwork address; none for a reply that is not the
    // expected JSON, has no hit, or whose address is no http(s) URL.
    static std::optional<QUrl> artworkURL(const QByteArray& body);

private:
    // The searches waiting and under way. Main thread; kept alive by the searches
    // themselves, so that they end even when this object has gone.
    class Lanes;
    std::shared_ptr<Lanes> m_lanes;
};

template <>
ArtworkSearch& SharedInstance<ArtworkSearch>::fallback();
