/*
 * Drives the speaker key and the volume bar that folds out of it. The free functions in VolumeLook
 * turn a level into symbols, sizes and opacities, and decide the bar's next step. The presenter
 * keeps the pointer, drag and open state and passes them to foldStep after each pointer or drag
 * change. Opening happens at once, while folding waits foldDelay on the shared Scheduler, and each
 * scheduleFold cancels any pending fold first. Volume, hover and appearance changes all end in the
 * one changed signal.
 */
#include "presenters/player/PlayerVolumePresenter.h"

#include "look/ThemePalette.h"
#include "music/MusicVolume.h"
#include "presenters/player/PlayerHover.h"
#include "presenters/player/TitleBarPresenter.h"

#include <algorithm>
#include <cmath>

namespace VolumeLook {

QString speakerSymbol(double level)
{
    // Zero and below read as muted. For example, 0.5 falls in the middle band, and 0.67 already
    // shows three waves.
    if (level <= 0)
        return QStringLiteral("speaker.slash.fill");
    if (level < 0.34)
        return QStringLiteral("speaker.wave.1.fill");
    if (level < 0.67)
        return QStringLiteral("speaker.wave.2.fill");
    return QStringLiteral("speaker.wave.3.fill");
}

QString speakerHelp(double level)
{
    return level > 0 ? QStringLiteral("Mute") : QStringLiteral("Unmute");
}

double barThickness(bool dragging) { return dragging ? heldBar : thinBar; }

double fillWidth(double level, double track, double thickness)
{
    // The fill is never shorter than the bar is thick. On the default 56 pt track, level 0.05
    // gives 2.8, so the thin 6 pt bar draws a 6 pt dot instead.
    return std::max(thickness, track * level);
}

double fillOpacity(double level) { return level > 0 ? 1 : 0; }

double levelAt(double x, double track)
{
    // The test is written as !(track > 0) so that a NaN track also gives 0. For example, x = 70 on
    // a 56 pt track clamps to 1.
    if (!(track > 0) || std::isnan(x))
        return 0;
    return std::clamp(x / track, 0.0, 1.0);
}

double controlOpacity(bool known) { return known ? 1 : 0.5; }

double barLeft(double gap) { return barShift + gap; }

FoldStep foldStep(bool overSpeaker, bool overBar, bool dragging, bool barOpen)
{
    // While the pointer is on either part or a drag runs, a folded bar opens. Once all three are
    // off, an open bar folds later, never at once.
    if (overSpeaker || overBar || dragging)
        return barOpen ? FoldStep::Nothing : FoldStep::Open;
    return barOpen ? FoldStep::FoldLater : FoldStep::Nothing;
}

} // namespace VolumeLook

PlayerVolumePresenter::PlayerVolumePresenter(PlayerHover& hover, MusicVolume& volume, Appearance& look,
                                             double track, double gap, QObject* parent)
    : QObject(parent), m_hover(hover), m_volume(volume), m_look(look), m_track(track), m_gap(gap)
{
    const auto update = [this] { Q_EMIT changed(); };
    connect(&volume, &MusicVolume::levelChanged, this, update);
    connect(&volume, &MusicVolume::knownChanged, this, update);
    connect(&hover, &PlayerHover::playerChanged, this, [this] { playerHoverChanged(); });
    connect(&look, &Appearance::changed, this, update);
}

// A pending fold dies with its context.
PlayerVolumePresenter::~PlayerVolumePresenter() = default;

QString PlayerVolumePresenter::symbol() const { return VolumeLook::speakerSymbol(level()); }
QString PlayerVolumePresenter::help() const { return VolumeLook::speakerHelp(level()); }
double PlayerVolumePresenter::level() const { return m_volume.level(); }
double PlayerVolumePresenter::opacity() const { return VolumeLook::controlOpacity(m_volume.known()); }
bool PlayerVolumePresenter::shown() const { return m_hover.player(); }
bool PlayerVolumePresenter::barOpen() const { return m_barOpen; }

QSizeF PlayerVolumePresenter::speakerHitPadding()
{
    return TitleBarLook::hitSize(TitleBarLook::speakerKeyPadding());
}

int PlayerVolumePresenter::milliseconds(double seconds)
{
    return int(std::lround(seconds * 1000));
}

void PlayerVolumePresenter::setBarOpen(bool open)
{
    if (open == m_barOpen)
        return;
    m_barOpen = open;
    Q_EMIT changed();
}

double PlayerVolumePresenter::fillWidth() const
{
    return VolumeLook::fillWidth(level(), m_track, barThickness());
}

double PlayerVolumePresenter::fillOpacity() const { return VolumeLook::fillOpacity(level()); }
QColor PlayerVolumePresenter::ink() const { return Palette::themeInk(m_look); }

QColor PlayerVolumePresenter::groove() const
{
    QColor c = ink();
    // The groove is the ink at a fifth of the ink's own alpha, so opaque ink gives alpha 0.2.
    c.setAlphaF(float(c.alphaF() * VolumeLook::grooveOpacity));
    return c;
}

void PlayerVolumePresenter::pressSpeaker() { m_volume.toggleMute(); }

void PlayerVolumePresenter::setOverSpeaker(bool over)
{
    m_overSpeaker = over;
    scheduleFold();
}

void PlayerVolumePresenter::setOverBar(bool over)
{
    // A folded bar takes no pointer events, so its empty place opens nothing.
    if (over && !m_barOpen)
        return;
    m_overBar = over;
    scheduleFold();
}

void PlayerVolumePresenter::dragTo(double x)
{
    if (!m_dragging) {
        m_dragging = true;
        Q_EMIT changed();
    }
    // The first call marks the drag even when x or the track is unusable, so the bar still
    // thickens. The level set afterwards is the raw ratio x / track, which is not clamped here,
    // unlike levelAt.
    if (std::isnan(x) || !(m_track > 0))
        return;
    m_volume.setLevel(x / m_track);
}

void PlayerVolumePresenter::endDrag()
{
    if (m_dragging) {
        m_dragging = false;
        Q_EMIT changed();
    }
    scheduleFold();
}

void PlayerVolumePresenter::appeared() { m_volume.refresh(); }

void PlayerVolumePresenter::disappeared()
{
    cancelFold();
    setBarOpen(false);
}

void PlayerVolumePresenter::scheduleFold()
{
    // Cancelling first keeps at most one fold pending, so a pointer that comes back during the
    // delay keeps the bar open.
    cancelFold();
    switch (VolumeLook::foldStep(m_overSpeaker, m_overBar, m_dragging, m_barOpen)) {
    case VolumeLook::FoldStep::Open:
        setBarOpen(true);
        break;
    case VolumeLook::FoldStep::FoldLater:
        m_fold = Scheduler::shared().after(VolumeLook::foldDelay, this, [this] {
            // The id is zeroed before folding, so foldPending reads false and cancelFold leaves
            // the timer that has already fired alone.
            m_fold = 0;
            setBarOpen(false);
        });
        break;
    case VolumeLook::FoldStep::Nothing:
        break;
    }
}

void PlayerVolumePresenter::cancelFold()
{
    if (m_fold == 0)
        return;
    Scheduler::shared().cancel(m_fold);
    m_fold = 0;
}

void PlayerVolumePresenter::playerHoverChanged()
{
    if (m_hover.player()) {
        m_volume.refresh();
    } else {
        // Leaving the player clears both pointer flags, so an open bar folds after the delay
        // unless a drag is still running.
        m_overSpeaker = false;
        m_overBar = false;
        scheduleFold();
    }
    Q_EMIT changed();
}
