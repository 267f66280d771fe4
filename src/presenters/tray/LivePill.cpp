#include "LivePill.h"

#include "look/Appearance.h"
#include "radio/Radio.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

bool shouldShowLivePill(const Radio& radio, const Appearance& look)
{
    return look.menuBarPlayer() && radio.tuner().isOn() && radio.tuner().musicPlaying() && radio.tuner().tunedID() &&
           !radio.tuner().tunedID()->isEmpty();
}

QString livePillText(const Radio& radio)
{
    const QString station = radio.lineup().focusedStation().name;
    if (radio.tuner().status() == QStringLiteral("Tuning…"))
        return QStringLiteral("Tuning to ") + station + QStringLiteral("…");
    if (radio.tuner().liveTitle().isEmpty())
        return station;
    if (radio.tuner().liveArtist().isEmpty())
        return radio.tuner().liveTitle();
    return radio.tuner().liveTitle() + QStringLiteral(" – ") + radio.tuner().liveArtist();
}

std::optional<QRect> LivePill::besideIcon(const QRect& icon, const QList<QRect>& screens)
{
    if (icon.isEmpty())
        return std::nullopt;
    const QPoint middle = icon.center();
    if (std::none_of(screens.begin(), screens.end(), [&](const QRect& screen) { return screen.contains(middle); }))
        return std::nullopt;
    const int w = int(width);
    const int h = std::max(icon.height(), int(height));
    return QRect(icon.left() - w, icon.top() + (icon.height() - h) / 2, w, h);
}

QList<QRect> LivePill::screenGeometries()
{
    QList<QRect> geometries;
    for (const QScreen* screen : QGuiApplication::screens())
        geometries.append(screen->geometry());
    return geometries;
}
