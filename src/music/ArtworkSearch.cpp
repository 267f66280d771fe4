#include "ArtworkSearch.h"

#include "platform/Defaults.h"
#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>


namespace {

using BodyHandler = std::function<void(std::optional<QByteArray>)>;

// One manager for the process, on the main thread; its transfers run on Qt's own
// network thread. Owned by the application, so it goes before the event loop does.
QNetworkAccessManager* manager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

// A server's error page is still a body to read; only a transfer that failed (no
// connection, reset, time-out) has none.
std::optional<QByteArray> bodyOf(QNetworkReply* reply)
{
    const QNetworkReply::NetworkError error = reply->error();
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (error != QNetworkReply::NoError && (!answered || error < QNetworkReply::ContentAccessDenied))
        return std::nullopt;
    return reply->readAll();
}

// Main thread.
void get(const QUrl& url, BodyHandler handler)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(ArtworkSearch::transferTimeoutMs);
    QNetworkReply* reply = manager()->get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, handler = std::move(handler)] {
        reply->deleteLater();
        handler(bodyOf(reply));
    });
}

} // namespace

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
    const QUrl search = searchURL(searchTerm(title, artist));
    // The manager belongs to the main thread; a caller elsewhere hands the start over.
    QMetaObject::invokeMethod(
        app,
        [search, answer] {
            get(search, [answer](std::optional<QByteArray> body) {
                const std::optional<QUrl> artwork = body ? artworkURL(*body) : std::nullopt;
                if (!artwork) {
                    answer(QImage());
                    return;
                }
                get(*artwork, [answer](std::optional<QByteArray> bytes) {
                    if (!bytes) {
                        answer(QImage());
                        return;
                    }
                    // Decoding is the one costly step: off the main thread.
                    QThreadPool::globalInstance()->start(
                        [answer, bytes = std::move(*bytes)] { answer(QImage::fromData(bytes)); });
                });
            });
        },
        Qt::AutoConnection);
}
