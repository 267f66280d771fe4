#include "ArtworkSearch.h"

#include "platform/time/BackgroundWork.h"
#include "platform/files/Defaults.h"
#include "platform/time/Scheduler.h"
#include "WebFetch.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <deque>

// One search: its search address and where its answer goes. Not in an anonymous
// namespace: a member of ArtworkSearch's own class holds it.
struct PendingArtworkSearch {
    QUrl search;
    ArtworkSearch::Completion answer;  // posts to the main thread
};

class ArtworkSearch::Lanes : public std::enable_shared_from_this<Lanes> {
public:
    explicit Lanes(const Limits& limits) : m_limits(limits) {}

    // Main thread.
    void add(PendingArtworkSearch search)
    {
        m_waiting.push_back(std::move(search));
        startWaiting();
    }

private:
    void startWaiting()
    {
        while (m_running < std::max(1, m_limits.searchesAtOnce) && !m_waiting.empty()) {
            PendingArtworkSearch search = std::move(m_waiting.front());
            m_waiting.pop_front();
            ++m_running;
            run(search);
        }
    }

    // The search's answer goes out and its lane takes the next one.
    void finish(const PendingArtworkSearch& search, const QImage& image)
    {
        search.answer(image);
        --m_running;
        startWaiting();
    }

    void run(const PendingArtworkSearch& search)
    {
        auto self = shared_from_this();
        WebFetch::get(search.search, {m_limits.searchBytes, m_limits.deadlineMs},
                      [self, search](std::optional<QByteArray> body) {
                          if (!body) {
                              self->finish(search, QImage());
                              return;
                          }
                          BackgroundWork::run<std::optional<QUrl>>(
                              [body = std::move(*body)] { return artworkURL(body); },
                              [self, search](std::optional<QUrl> artwork) {
                                  if (artwork)
                                      self->fetchArtwork(search, *artwork);
                                  else
                                      self->finish(search, QImage());
                              });
                      });
    }

    void fetchArtwork(const PendingArtworkSearch& search, const QUrl& artwork)
    {
        auto self = shared_from_this();
        WebFetch::get(artwork, {m_limits.imageBytes, m_limits.deadlineMs},
                      [self, search](std::optional<QByteArray> bytes) {
                          if (!bytes) {
                              self->finish(search, QImage());
                              return;
                          }
                          BackgroundWork::run<QImage>([bytes = std::move(*bytes)] { return CoverImage::decode(bytes); },
                                                      [self, search](QImage image) { self->finish(search, image); });
                      });
    }

    const Limits m_limits;
    int m_running = 0;
    std::deque<PendingArtworkSearch> m_waiting;
};

ArtworkSearch::ArtworkSearch() : ArtworkSearch(Limits{}) {}

ArtworkSearch::ArtworkSearch(const Limits& limits) : m_lanes(std::make_shared<Lanes>(limits)) {}


template <>
ArtworkSearch& SharedInstance<ArtworkSearch>::fallback()
{
    static ArtworkSearch search;
    return search;
}

QString ArtworkSearch::searchTerm(const QString& title, const QString& artist)
{
    // Remarks such as " (Live)" or " [Remastered]" only get in the way of a match.
    static const QRegularExpression remarks(QStringLiteral("\\s*[\\(\\[].*?[\\)\\]]"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    QString cleaned = title;
    cleaned.remove(remarks);
    static const QRegularExpression separators(QStringLiteral("[,&]"));
    const qsizetype cut = artist.indexOf(separators);
    return (cut < 0 ? artist : artist.left(cut)) + u' ' + cleaned;
}

QUrl ArtworkSearch::endpoint()
{
    const QString stored = Defaults::standard().stringValue(endpointKey).value_or(QString());
    const QUrl url(stored, QUrl::StrictMode);
    return stored.isEmpty() || !url.isValid() || url.isRelative() ? QUrl(defaultEndpoint) : url;
}

QUrl ArtworkSearch::searchURL(const QString& term)
{
    // Every reserved character is escaped, so an "&" or "+" in a title stays in the term.
    QUrl url = endpoint();
    url.setQuery(QStringLiteral("term=") + QString::fromLatin1(QUrl::toPercentEncoding(term))
                     + QStringLiteral("&entity=song&limit=1"),
                 QUrl::StrictMode);
    return url;
}

std::optional<QUrl> ArtworkSearch::artworkURL(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue results = document.object().value(QLatin1String("results"));
    if (!results.isArray() || results.toArray().isEmpty())
        return std::nullopt;
    const QJsonArray hits = results.toArray();
    for (const QJsonValue& hit : hits) {
        if (!hit.isObject())
            return std::nullopt;
    }
    const QJsonValue address = hits.first().toObject().value(QLatin1String("artworkUrl100"));
    if (!address.isString())
        return std::nullopt;
    const QUrl url(address.toString().replace(QLatin1String("100x100bb"), QLatin1String("300x300bb")),
                   QUrl::StrictMode);
    // The manager would also read file: and data: addresses; a web reply must not
    // make us open local files.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

void ArtworkSearch::searchArtwork(const QString& title, const QString& artist, Completion completion)
{
    // Always through the main thread's queue, so the caller never sees the answer
    // before searchArtwork returns.
    auto answer = [completion = std::move(completion)](const QImage& image) {
        Scheduler::shared().post(nullptr, [completion, image] { completion(image); });
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        answer(QImage());
        return;
    }
    // The lanes belong to the main thread; a caller elsewhere hands the search over.
    QMetaObject::invokeMethod(
        app, [lanes = m_lanes, search = PendingArtworkSearch{searchURL(searchTerm(title, artist)), answer}] { lanes->add(search); },
        Qt::AutoConnection);
}
