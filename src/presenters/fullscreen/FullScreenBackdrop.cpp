/*
 * Implements the backdrop's state machine. setWant drops requests whose change key repeats. apply
 * decides between keeping what shows, showing at once, and scheduling a delayed show through wait.
 * show replaces the over picture, either by jumping or by starting a cross-fade whose steps run on
 * the shared Scheduler. Each fade is tagged with m_generation, so steps of a fade that was
 * overtaken return early. m_waiting holds the single pending delayed show, and every non-hold
 * request cancels it. The setters emit only on a real change.
 */
#include "presenters/fullscreen/FullScreenBackdrop.h"

#include "platform/process/DebugLog.h"

namespace {

const QString offKey = QStringLiteral("off");
const QString holdKey = QStringLiteral("hold");
const QString startKey = QStringLiteral("start~");

// Images compare as objects: the same picture made twice is two pictures.
bool sameImage(const QImage& a, const QImage& b)
{
    // Two null images count as the same; a null and a non-null image never do.
    return a.isNull() ? b.isNull() : !b.isNull() && a.cacheKey() == b.cacheKey();
}

} // namespace

FullScreenBackdrop::FullScreenBackdrop(QObject* parent) : QObject(parent) {}

QString FullScreenBackdrop::changeKey(const Want& want)
{
    // Key "A|B" without art gives "A|B#-"; with art it gives "A|B#" followed by the art's
    // cacheKey.
    return want.key + u'#' + (want.art.isNull() ? QStringLiteral("-") : QString::number(want.art.cacheKey()));
}

void FullScreenBackdrop::setWant(const Want& want)
{
    const QString key = changeKey(want);
    // First also after cameOnScreen has reset m_applied, so reopening full screen applies at once
    // even when the key is unchanged.
    const bool first = !m_applied.has_value();
    if (!first && *m_applied == key)
        return;
    m_applied = key;
    apply(want, first);
}

void FullScreenBackdrop::apply(const Want& want, bool instant)
{
    if (want.key == holdKey) {
        // What shows stays, and so does a show still waiting.
        if (m_overKey.isEmpty())
            show(startKey, want.fallback, true);
        return;
    }
    // Any other request overrides a pending delayed "off" or fallback before deciding afresh.
    cancelWaiting();
    if (!want.art.isNull()) {
        show(want.key, want.art, instant);
        return;
    }
    if (want.key == offKey) {
        // Even an instant "off" goes through a zero-second wait, so it arrives on a later
        // scheduler turn.
        wait(instant ? 0 : offDelay, offKey, QImage(), instant);
        return;
    }
    const QString fallbackKey = want.key + u'~';
    // Already showing this song or its fallback: the 1.2-second wait is not restarted. The
    // fallback is always shown non-instant, so it fades unless nothing showed before it.
    if (m_overKey == want.key || m_overKey == fallbackKey)
        return;
    wait(instant ? 0 : fallbackDelay, fallbackKey, want.fallback, false);
}

void FullScreenBackdrop::show(const QString& key, const QImage& image, bool instant)
{
    // A repeated key does not fade again; it only fills in the picture if none is set.
    if (key == m_overKey) {
        if (m_over.isNull())
            setOver(image);
        return;
    }
    const bool first = m_overKey.isEmpty();
    // The very first picture never fades, because nothing lies under it.
    const bool fades = !instant && !first;
    debugLog([&]() -> QString { return QStringLiteral("backdrop: ") + key + (fades ? QStringLiteral(" (fades in)") : QString()); });
    m_overKey = key;
    Q_EMIT overKeyChanged();
    Q_EMIT shown(key, fades);
    if (!fades) {
        setOver(image);
        setOverOpacity(1, 0);
        return;
    }
    // The half-faded picture goes under at full opacity; an older under is dropped.
    setUnder(m_over);
    setFading(true);
    setOver(image);
    // The over picture jumps to opacity 0 now and rises to 1 on a later scheduler turn, so the
    // jump and the timed rise stay two separate changes.
    setOverOpacity(0, 0);
    // A newer show bumps the generation, so both callbacks of this fade do nothing once overtaken.
    const quint64 generation = ++m_generation;
    Scheduler::shared().post(this, [this, generation] {
        if (m_generation != generation)
            return;
        setOverOpacity(1, fadeSeconds);
        Scheduler::shared().after(fadeSeconds, this, [this, generation] {
            if (m_generation != generation)
                return;
            setFading(false);
            setUnder(QImage());
        });
    });
}

void FullScreenBackdrop::cancelWaiting()
{
    Scheduler::shared().cancel(m_waiting);
    m_waiting = 0;
}

void FullScreenBackdrop::wait(double seconds, const QString& key, const QImage& image, bool instant)
{
    m_waiting = Scheduler::shared().after(seconds, this, [this, key, image, instant] {
        // The id is cleared before showing, so waiting() is already false during show's signals.
        m_waiting = 0;
        show(key, image, instant);
    });
}

void FullScreenBackdrop::setUnder(const QImage& image)
{
    if (sameImage(m_under, image))
        return;
    m_under = image;
    Q_EMIT underChanged();
}

void FullScreenBackdrop::setOver(const QImage& image)
{
    if (sameImage(m_over, image))
        return;
    m_over = image;
    Q_EMIT overChanged();
}

void FullScreenBackdrop::setOverOpacity(double opacity, double seconds)
{
    // Both values are compared: the same opacity over a different duration is still a change the
    // view must animate.
    if (m_overOpacity == opacity && m_overOpacitySeconds == seconds)
        return;
    m_overOpacity = opacity;
    m_overOpacitySeconds = seconds;
    Q_EMIT overOpacityChanged();
}

void FullScreenBackdrop::setFading(bool fading)
{
    if (m_fading == fading)
        return;
    m_fading = fading;
    Q_EMIT fadingChanged();
}
