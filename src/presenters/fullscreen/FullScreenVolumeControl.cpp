/*
 * Forwards full screen's volume controls to MusicVolume: every read goes through VolumeLook from
 * its level or known flag, and both of its change signals re-emit changed. The controls coming
 * back ask it to refresh.
 */
#include "FullScreenVolumeControl.h"

#include "FullScreenState.h"

#include "music/MusicVolume.h"
#include "presenters/player/PlayerVolumePresenter.h"

#include <cmath>
#include <utility>

FullScreenVolumeControl::FullScreenVolumeControl(MusicVolume& volume, FullScreenState& state,
                                                 std::function<double()> scale, QObject* parent)
    : QObject(parent)
    , m_volume(volume)
    , m_state(state)
    , m_scale(std::move(scale))
{
    connect(&m_state, &FullScreenState::controlsShownChanged, this, [this] {
        // Music's volume may have changed while the bar was away.
        if (m_state.controlsShown())
            m_volume.refresh();
    });
    connect(&m_volume, &MusicVolume::levelChanged, this, &FullScreenVolumeControl::changed);
    connect(&m_volume, &MusicVolume::knownChanged, this, &FullScreenVolumeControl::changed);
}

QString FullScreenVolumeControl::speakerSymbol() const
{
    return VolumeLook::speakerSymbol(m_volume.level());
}

QString FullScreenVolumeControl::muteHelp() const
{
    return VolumeLook::speakerHelp(m_volume.level());
}

double FullScreenVolumeControl::level() const
{
    return m_volume.level();
}

double FullScreenVolumeControl::opacity() const
{
    return VolumeLook::controlOpacity(m_volume.known());
}

void FullScreenVolumeControl::toggleMute()
{
    m_volume.toggleMute();
}

void FullScreenVolumeControl::drag(double x)
{
    // The width is asked for each drag, so it follows k: at k = 2 it is 300, and x = 150 sets 0.5.
    // The negated comparison also rejects a NaN width.
    const double width = sliderWidth * m_scale();
    if (!(width > 0) || !std::isfinite(width) || !std::isfinite(x))
        return;
    m_volume.setLevel(x / width);
    // Each drag step rearms the auto-hide, so the bar stays up while dragged.
    m_state.showControls();
}
