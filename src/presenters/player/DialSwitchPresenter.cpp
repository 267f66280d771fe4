/*
 * Backs the title bar's dial switch: the dial's name and its width cap, whether it shows, its
 * hover, its ink and the click that opens the dial menu. Each property is read live from the
 * station list, the player hover, the volume presenter and the look. One `changed` signal, relayed
 * from each of those sources and from the hover setter, tells the view to reread them all. The
 * menu itself is opened by the callback the owner passes in.
 */
#include "DialSwitchPresenter.h"

#include "PlayerHover.h"
#include "PlayerVolumePresenter.h"
#include "TitleBarPresenter.h"

#include "look/SystemFont.h"
#include "look/ThemePalette.h"
#include "radio/StationList.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <utility>

DialSwitchPresenter::DialSwitchPresenter(const StationList& stationList, PlayerHover& hover, PlayerVolumePresenter& volume,
                                         std::function<void(QPointF)> openMenu, Appearance& look, QObject* parent)
    : QObject(parent)
    , m_stationList(stationList)
    , m_playerHover(hover)
    , m_volume(volume)
    , m_openMenu(std::move(openMenu))
    , m_look(look)
{
    // Any of these sources can alter some property, and all properties share the one notify
    // signal, so each is simply relayed to it.
    connect(&m_stationList, &StationList::dialsChanged, this, &DialSwitchPresenter::changed);
    connect(&m_stationList, &StationList::dialIDChanged, this, &DialSwitchPresenter::changed);
    connect(&hover, &PlayerHover::playerChanged, this, &DialSwitchPresenter::changed);
    connect(&volume, &PlayerVolumePresenter::changed, this, &DialSwitchPresenter::changed);
    connect(&look, &Appearance::changed, this, &DialSwitchPresenter::changed);
}

QString DialSwitchPresenter::dialName(const QList<Dial>& dials, const QString& dialID)
{
    // With duplicate ids the first match wins; an empty list or an id no dial has falls to the
    // default name.
    const auto found = std::find_if(dials.begin(), dials.end(), [&dialID](const Dial& d) { return d.id == dialID; });
    return found != dials.end() ? found->name : QStringLiteral("Dial");
}

double DialSwitchPresenter::capFor(const QString& name)
{
    const QFontMetricsF metrics(SystemFont::font(fontPoints(), SystemFont::Weight::Semibold));
    // Rounding up and adding a point gives the label a whole-point width no narrower than the
    // text: a name 57.3 points wide gets 58 + 1 = 59, one 130 points wide is held at 110.
    return std::min(std::ceil(metrics.horizontalAdvance(name)) + 1, maxNameWidth);
}

QString DialSwitchPresenter::name() const
{
    return dialName(m_stationList.dials(), m_stationList.dialID());
}

bool DialSwitchPresenter::shown() const
{
    // The volume bar folds out over the same place, so the switch hides while it is open even with
    // the pointer over the player.
    return m_playerHover.player() && !m_volume.barOpen();
}

void DialSwitchPresenter::setHover(bool hover)
{
    // A repeated value returns early so the view is not told to reread every property for nothing.
    if (hover == m_hover)
        return;
    m_hover = hover;
    Q_EMIT changed();
}

QColor DialSwitchPresenter::ink() const
{
    return Palette::themeInk(m_look);
}

QSizeF DialSwitchPresenter::hitPadding()
{
    return TitleBarLook::hitSize(TitleBarLook::dialSwitchPadding());
}

void DialSwitchPresenter::open(QPointF globalPosition)
{
    // A click that lands while hidden does nothing, and an empty callback is skipped.
    if (shown() && m_openMenu)
        m_openMenu(globalPosition);
}
