#pragma once

#include "platform/time/Scheduler.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What full screen shows behind everything, as a state machine: the view asks for a
// picture by key (a song, "off" or "hold") and the backdrop decides when to move
// there. A song with art cross-fades to it at once; a song without art keeps the old
// picture a while and then shows its fallback under the key followed by "~"; "off"
// waits a moment and shows the paper gradient (no picture); "hold" keeps what
// shows, and only a hold that comes first shows its fallback, under "start~".
// Every wait and the fade's end run on the shared scheduler. The view draws `under`
// only while `fading`, and `over` at `overOpacity`, animating each change of it
// over `overOpacitySeconds` (ease in and out). Main thread only.
class FullScreenBackdrop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's presenters")
    Q_PROPERTY(QImage under READ under NOTIFY underChanged)
    Q_PROPERTY(QImage over READ over NOTIFY overChanged)
    Q_PROPERTY(QString overKey READ overKey NOTIFY overKeyChanged)
    Q_PROPERTY(double overOpacity READ overOpacity NOTIFY overOpacityChanged)
    Q_PROPERTY(double overOpacitySeconds READ overOpacitySeconds NOTIFY overOpacityChanged)
    Q_PROPERTY(bool fading READ fading NOTIFY fadingChanged)

public:
    // What the view asks to show. Null images are absent ones.
    struct Want {
        QString key;
        QImage art;       // the album art for key, when known
        QImage fallback;  // what shows for key without art (a station cover)
    };

    static constexpr double offDelay = 0.5;       // seconds before "off" shows
    static constexpr double fallbackDelay = 1.2;  // seconds before a fallback shows
    static constexpr double fadeSeconds = 1.2;    // the cross-fade, ease in and out

    explicit FullScreenBackdrop(QObject* parent = nullptr);

    // The key the backdrop watches: the want's key, "#" and the art's identity (its
    // cacheKey; another image object of the same pixels is another art), or "-"
    // without art. A change of the fallback alone changes nothing.
    static QString changeKey(const Want& want);

    // The view's request. The first one is the view coming on screen: applied at once.
    // After that each request whose change key differs from the last is applied.
    void setWant(const Want& want);

    // The view comes on screen again: its next request is applied at once, as the first.
    void cameOnScreen() { m_applied.reset(); }

    // Brings what shows towards want; instant when the view just came on screen.
    void apply(const Want& want, bool instant);
    // Makes image the picture for key, cross-fading unless instant or nothing showed yet.
    void show(const QString& key, const QImage& image, bool instant);

    const QImage& under() const { return m_under; }
    const QImage& over() const { return m_over; }
    // Empty until the first picture shows.
    const QString& overKey() const { return m_overKey; }
    double overOpacity() const { return m_overOpacity; }
    // How long the view takes to reach the current `overOpacity`: 0 for a jump.
    double overOpacitySeconds() const { return m_overOpacitySeconds; }
    bool fading() const { return m_fading; }
    // Raised by every cross-fade; a fade step of an older one does nothing.
    quint64 generation() const { return m_generation; }
    // Whether a delayed show is pending.
    bool waiting() const { return m_waiting != 0; }

Q_SIGNALS:
    void underChanged();
    void overChanged();
    void overKeyChanged();
    void overOpacityChanged();
    void fadingChanged();
    // A picture began to show for key: with a cross-fade, or at once.
    void shown(const QString& key, bool fades);

private:
    void setUnder(const QImage& image);
    void setOver(const QImage& image);
    void setOverOpacity(double opacity, double seconds);
    void setFading(bool fading);
    void cancelWaiting();
    void wait(double seconds, const QString& key, const QImage& image, bool instant);

    QImage m_under;
    QImage m_over;
    QString m_overKey;
    double m_overOpacity = 1;
    double m_overOpacitySeconds = 0;
    bool m_fading = false;
    quint64 m_generation = 0;
    TimerId m_waiting = 0;
    // The change key last applied; none before the first request.
    std::optional<QString> m_applied;
};
