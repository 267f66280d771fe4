#include "FullScreenBarPresenter.h"

#include "FullScreenLook.h"
#include "FullScreenState.h"

#include "look/SystemFont.h"
#include "music/MusicVolume.h"
#include "presenters/player/BackdropPresenter.h"
#include "presenters/player/PlayerShufflePresenter.h"
#include "presenters/player/PlayerVolumePresenter.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"

#include <QFontMetricsF>
#include <QVariantMap>

#include <cmath>

FullScreenBarPresenter::FullScreenBarPresenter(Lineup& lineup, Tuner& tuner, DialMotion& dial, StationList& stationList,
                                               FullScreenState& state, MusicVolume& volume, Appearance& look,
                                               QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_tuner(tuner)
    , m_dial(dial)
    , m_stationList(stationList)
    , m_state(state)
    , m_volume(volume)
    , m_look(look)
{
    connect(&m_state, &FullScreenState::controlsShownChanged, this, [this] {
        // Music's volume may have changed while the bar was away.
        if (m_state.controlsShown())
            m_volume.refresh();
        Q_EMIT activeChanged();
    });
    connect(&m_state, &FullScreenState::editingChanged, this, &FullScreenBarPresenter::activeChanged);
    connect(&m_state, &FullScreenState::dialsOpenChanged, this, &FullScreenBarPresenter::dialsOpenChanged);
    connect(&m_stationList, &StationList::dialsChanged, this, &FullScreenBarPresenter::dialsChanged);
    connect(&m_stationList, &StationList::dialIDChanged, this, &FullScreenBarPresenter::dialsChanged);
    connect(&m_tuner, &Tuner::isOnChanged, this, &FullScreenBarPresenter::radioChanged);
    connect(&m_lineup, &Lineup::shuffleChanged, this, &FullScreenBarPresenter::radioChanged);
    connect(&m_volume, &MusicVolume::levelChanged, this, &FullScreenBarPresenter::volumeChanged);
    connect(&m_volume, &MusicVolume::knownChanged, this, &FullScreenBarPresenter::volumeChanged);
    connect(&m_look, &Appearance::changed, this, &FullScreenBarPresenter::lookChanged);
}

void FullScreenBarPresenter::setK(double k)
{
    if (m_k == k)
        return;
    m_k = k;
    Q_EMIT kChanged();
}

bool FullScreenBarPresenter::active() const
{
    return m_state.controlsShown() && !m_state.editing();
}

int FullScreenBarPresenter::fadeMilliseconds() const
{
    return int(std::lround((m_state.editing() ? editingSeconds : shownSeconds) * 1000));
}

bool FullScreenBarPresenter::showsSwitcher() const
{
    return m_stationList.dials().size() >= 2;
}

QString FullScreenBarPresenter::dialName() const
{
    for (const Dial& dial : m_stationList.dials())
        if (dial.id == m_stationList.dialID())
            return dial.name;
    return QStringLiteral("Dial");
}

double FullScreenBarPresenter::dialNameWidth(const QString& name)
{
    return QFontMetricsF(SystemFont::font(dialNameSize, SystemFont::Weight::Semibold)).horizontalAdvance(name);
}

bool FullScreenBarPresenter::dialNameClipped() const
{
    return dialNameWidth(dialName()) > dialNameLimit;
}

bool FullScreenBarPresenter::compactWidgets() const
{
    return showsSwitcher() && dialNameWidth(dialName()) > compactNameLimit;
}

QVariantList FullScreenBarPresenter::dials() const
{
    QVariantList list;
    for (const Dial& dial : m_stationList.dials())
        list.append(QVariantMap{{QStringLiteral("id"), dial.id},
                                {QStringLiteral("name"), dial.name},
                                {QStringLiteral("current"), dial.id == m_stationList.dialID()}});
    return list;
}

bool FullScreenBarPresenter::dialsOpen() const
{
    return m_state.dialsOpen();
}

QString FullScreenBarPresenter::playSymbol() const
{
    return m_tuner.isOn() ? QStringLiteral("stop.fill") : QStringLiteral("play.fill");
}

QString FullScreenBarPresenter::playHelp() const
{
    return m_tuner.isOn() ? QStringLiteral("Stop (Space)") : QStringLiteral("Play (Space)");
}

bool FullScreenBarPresenter::shuffle() const
{
    return m_lineup.shuffle();
}

QString FullScreenBarPresenter::shuffleHelp() const
{
    return PlayerShufflePresenter::helpText(m_lineup.shuffle());
}

QString FullScreenBarPresenter::speakerSymbol() const
{
    return VolumeLook::speakerSymbol(m_volume.level());
}

QString FullScreenBarPresenter::muteHelp() const
{
    return VolumeLook::speakerHelp(m_volume.level());
}

double FullScreenBarPresenter::level() const
{
    return m_volume.level();
}

double FullScreenBarPresenter::volumeOpacity() const
{
    return VolumeLook::controlOpacity(m_volume.known());
}

QColor FullScreenBarPresenter::accent() const
{
    return fullScreenAccent(m_look).color();
}

QColor FullScreenBarPresenter::ink()
{
    return fullScreenInk().color();
}

QColor FullScreenBarPresenter::glassMaterial()
{
    return fullScreenGlassMaterial();
}

QColor FullScreenBarPresenter::exitGreen()
{
    return RGB::fromHex("28C840").color();
}

bool FullScreenBarPresenter::inCircle(double x, double y, double side)
{
    const double r = side / 2;
    return side > 0 && std::hypot(x - r, y - r) <= r;
}

void FullScreenBarPresenter::toggleDials()
{
    // Opening the list shows the controls, for the longer delay.
    m_state.setDialsOpen(!m_state.dialsOpen());
}

void FullScreenBarPresenter::chooseDial(const QString& id)
{
    m_stationList.switchDial(id);
    m_state.setDialsOpen(false);
}

void FullScreenBarPresenter::editWidgets()
{
    m_state.setEditing(true);
}

void FullScreenBarPresenter::previousStation()
{
    m_dial.stepDial(-1);
}

void FullScreenBarPresenter::playStop()
{
    m_tuner.togglePower();
}

void FullScreenBarPresenter::nextStation()
{
    m_dial.stepDial(1);
}

void FullScreenBarPresenter::toggleShuffle()
{
    m_lineup.setShuffle(!m_lineup.shuffle());
    m_state.showControls();
}

void FullScreenBarPresenter::toggleMute()
{
    m_volume.toggleMute();
}

void FullScreenBarPresenter::dragVolume(double x)
{
    const double width = sliderWidth * m_k;
    if (!(width > 0) || !std::isfinite(width) || !std::isfinite(x))
        return;
    m_volume.setLevel(x / width);
    m_state.showControls();
}
