/*
 * Decides whether the live pill beside the tray icon shows and what it reads, from the tuner,
 * lineup and appearance. It also places the pill's window flush left of the icon, rejecting an
 * icon whose centre lies on no screen.
 */
#include "LivePill.h"

#include "look/Appearance.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

bool shouldShowLivePill(const Tuner& tuner, const Appearance& look)
{
    // && stops at the first false, so later parts, including dereferencing tunedID, are read only
    // once the earlier ones hold.
    return look.player().menuBarPlayer() && tuner.isOn() && tuner.musicState().musicPlaying() && tuner.tunedID()
        && !tuner.tunedID()->isEmpty();
}

QString livePillText(const Lineup& lineup, const Tuner& tuner)
{
    const QString station = lineup.focusedStation().name;
    // Tuning is recognised by the exact status text, ellipsis included.
    if (tuner.status() == QStringLiteral("Tuning…"))
        return QStringLiteral("Tuning to ") + station + QStringLiteral("…");
    // No title: the station name; a title without an artist stands alone.
    if (tuner.musicState().liveTitle().isEmpty())
        return station;
    if (tuner.musicState().liveArtist().isEmpty())
        return tuner.musicState().liveTitle();
    return tuner.musicState().liveTitle() + QStringLiteral(" – ") + tuner.musicState().liveArtist();
}

std::optional<QRect> LivePill::besideIcon(const QRect& icon, const QList<QRect>& screens)
{
    if (icon.isEmpty())
        return std::nullopt;
    const QPoint middle = icon.center();
    // An icon whose centre lies on no known screen gets no pill.
    if (std::none_of(screens.begin(), screens.end(), [&](const QRect& screen) { return screen.contains(middle); }))
        return std::nullopt;
    const int w = int(width);
    const int h = std::max(icon.height(), int(height));
    // E.g. an icon at (1000, 3) sized 24×16: height rises to 20, giving (828, 1, 172, 20); integer
    // division truncates the offset toward zero.
    return QRect(icon.left() - w, icon.top() + (icon.height() - h) / 2, w, h);
}

QList<QRect> LivePill::screenGeometries()
{
    QList<QRect> geometries;
    // One rectangle per screen, in the order QGuiApplication reports them.
    for (const QScreen* screen : QGuiApplication::screens())
        geometries.append(screen->geometry());
    return geometries;
}
