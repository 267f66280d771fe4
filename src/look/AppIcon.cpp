#include "AppIcon.h"

#include "look/Appearance.h"
#include "look/AppIconArtwork.h"
#include "look/RGB.h"
#include "platform/screen/ApplicationIcon.h"
#include "platform/process/DebugLog.h"
#include "platform/time/BackgroundWork.h"
#include "platform/time/Scheduler.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The custom picture's relative luminance below which the radio is drawn light.
constexpr double darkLuminance = 0.22;
// How long the watcher lets a burst of changes settle before it applies the icon.
constexpr double settleSeconds = 0.3;
using AppIconArtwork::tileSize;

struct CachedImage {
    AppIcon::Picture picture;
    QImage image;
};

// Main thread only, like everything here.
std::optional<AppIcon::Picture>& lastPicture()
{
    static std::optional<AppIcon::Picture> picture;
    return picture;
}

std::optional<CachedImage>& cache()
{
    static std::optional<CachedImage> entry;
    return entry;
}

QString kindText(AppIcon::Picture::Kind kind)
{
    switch (kind) {
    case AppIcon::Picture::Kind::Sky: return QStringLiteral("sky");
    case AppIcon::Picture::Kind::OnAir: return QStringLiteral("onAir");
    case AppIcon::Picture::Kind::Wood: return QStringLiteral("wood");
    case AppIcon::Picture::Kind::Custom: return QStringLiteral("custom");
    }
    return {};
}

// A gradient position as drawn: stored positions are taken as they are, but a
// broken one must not wreck the drawing, and far beyond the tile all colours are held anyway.
double drawablePosition(double position, double fallback)
{
    if (!std::isfinite(position))
        return fallback;
    return std::clamp(position, -1000.0, 1000.0);
}

QImage drawCustom(const AppIcon::Picture& picture, const RGB& top, const RGB& bottom)
{
    QImage bitmap = AppIconArtwork::newBitmap();
    if (bitmap.isNull())
        return {};
    QPainter painter;
    // Without a painter the image stays blank (and is kept like a drawn one).
    if (painter.begin(&bitmap)) {
        AppIcon::drawAppIconPicture(painter, picture.dark, top.color(), bottom.color(), picture.start, picture.end);
        painter.end();
    }
    bitmap.setDevicePixelRatio(2);
    return bitmap;
}

} // namespace

namespace AppIcon {

QString pictureText(const Picture& picture)
{
    if (picture.kind != Picture::Kind::Custom)
        return kindText(picture.kind);
    const QString quote = QStringLiteral("\"");
    return QStringLiteral("custom(top: ") + quote + picture.top + quote + QStringLiteral(", bottom: ") + quote
        + picture.bottom + quote + QStringLiteral(", start: ") + logText::real(picture.start)
        + QStringLiteral(", end: ") + logText::real(picture.end) + QStringLiteral(", dark: ")
        + logText::flag(picture.dark) + QStringLiteral(")");
}

// currentPicture and trackedSignals read the same properties in the same states;
// keep them side by side.

Picture currentPicture(const Appearance& look)
{
    switch (look.effectiveIcon()) {
    case AppIconStyle::OnAir: return Picture::onAir();
    case AppIconStyle::Wood: return Picture::wood();
    case AppIconStyle::Sky: break;
    }
    return look.effectiveTheme() == ThemeStyle::Custom ? customPicture(look) : Picture::sky();
}

TrackedSignals trackedSignals(const Appearance& look)
{
    // The night rule reads the switch, and the system appearance only while the switch is on.
    TrackedSignals tracked;
    tracked.look = {&Appearance::nightSwitchChanged};
    if (look.nightSwitch())
        tracked.look.push_back(&Appearance::systemDarkChanged);
    const bool night = look.nightRuleHolds();
    tracked.look.push_back(night ? &Appearance::nightIconChanged : &Appearance::dayIconChanged);
    if (look.effectiveIcon() != AppIconStyle::Sky)
        return tracked;
    tracked.look.push_back(night ? &Appearance::nightThemeChanged : &Appearance::dayThemeChanged);
    if (look.effectiveTheme() != ThemeStyle::Custom)
        return tracked;
    // What customPicture reads.
    tracked.colors = {&ThemeColors::customColorChanged, &ThemeColors::customRampOnChanged};
    if (look.colors().customRampOn())
        tracked.colors.push_back(&ThemeColors::customRampColorChanged);
    tracked.colors.push_back(&ThemeColors::customRampStartChanged);
    tracked.colors.push_back(&ThemeColors::customRampEndChanged);
    return tracked;
}

Picture customPicture(const Appearance& look)
{
    const RGB top = look.colors().customColor();
    const RGB bottom = look.colors().customRampOn() ? look.colors().customRampColor() : top;
    return Picture::custom(top.text(), bottom.text(), look.colors().customRampStart(), look.colors().customRampEnd(),
                           relativeLuminance(top) < darkLuminance);
}

QImage image(const Picture& picture)
{
    switch (picture.kind) {
    case Picture::Kind::Sky: return AppIconArtwork::sky();
    case Picture::Kind::OnAir: return AppIconArtwork::onAir();
    case Picture::Kind::Wood: return AppIconArtwork::wood();
    case Picture::Kind::Custom: break;
    }
    const std::optional<RGB> top = RGB::fromText(picture.top);
    const std::optional<RGB> bottom = RGB::fromText(picture.bottom);
    if (!top || !bottom)
        return {};
    std::optional<CachedImage>& cached = cache();
    if (cached && cached->picture == picture)
        return cached->image;
    QImage drawn = drawCustom(picture, *top, *bottom);
    if (drawn.isNull())
        return {};  // no bitmap to draw on; try again next time
    cached = CachedImage{picture, drawn};
    return drawn;
}

bool apply(bool force)
{
    return apply(force, Appearance::shared());
}

bool apply(bool force, const Appearance& look)
{
    const Picture picture = currentPicture(look);
    std::optional<Picture>& last = lastPicture();
    if (!force && last && *last == picture)
        return false;
    last = picture;
    debugLog([&]() -> QString { return QStringLiteral("app icon: ") + pictureText(picture); });
    // No image for sky: the bundle icon shows. A picture without an image does the same.
    ApplicationIcon::set(picture.kind == Picture::Kind::Sky ? QImage() : image(picture));
    return true;
}

void applyAtLaunch(const Appearance& look)
{
    const Picture picture = currentPicture(look);
    if (picture.kind == Picture::Kind::Sky || picture.kind == Picture::Kind::Custom) {
        apply(false, look);
        return;
    }
    std::optional<Picture>& last = lastPicture();
    if (last && *last == picture)
        return;
    last = picture;
    debugLog([&]() -> QString { return QStringLiteral("app icon: ") + pictureText(picture) + QStringLiteral(" (drawn aside)"); });
    BackgroundWork::run<QImage>([picture] { return image(picture); },
                                [picture](const QImage& drawn) {
                                    if (lastPicture() == picture)
                                        ApplicationIcon::set(drawn);
                                });
}

std::optional<Picture> lastApplied()
{
    return lastPicture();
}

void resetState()
{
    lastPicture().reset();
    cache().reset();
}

void drawAppIconPicture(QPainter& painter, bool dark, const QColor& top, const QColor& bottom, double start,
                        double end)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // The shadow belongs to a tile filled with the first colour; the gradient then covers the fill.
    AppIconArtwork::drawTileShadow(painter);
    AppIconArtwork::enterIconSpace(painter);
    const QPainterPath tile = AppIconArtwork::tilePath();
    painter.fillPath(tile, top);

    // Along the diagonal from (0, 0) at position 0 to (412, 412) at position 1, the
    // first colour sits at `start` and the second at `end`, each held beyond its
    // end (also outside 0...1, and reversed when start > end). Placing the
    // gradient's own end points there keeps Qt's stops at 0 and 1.
    const double from = drawablePosition(start, 0);
    double to = drawablePosition(end, 1);
    if (to == from)
        to = from + 1e-4;  // an edge: the first colour before it, the second after
    QLinearGradient gradient(QPointF(from, from) * tileSize, QPointF(to, to) * tileSize);
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    // Filling the path rather than clipping to it keeps the tile's edge smooth.
    painter.fillPath(tile, gradient);

    AppIconArtwork::drawRadio(painter, dark);
    painter.restore();
}

} // namespace AppIcon

// ---- the watcher ----

AppIconWatcher::AppIconWatcher(Appearance& look, QObject* parent)
    : QObject(parent)
    , m_look(look)
{
}

void AppIconWatcher::start()
{
    AppIcon::apply(false, m_look);
    track();
}

void AppIconWatcher::track()
{
    const AppIcon::TrackedSignals tracked = AppIcon::trackedSignals(m_look);
    for (const auto signal : tracked.look)
        m_tracking.push_back(connect(&m_look, signal, this, &AppIconWatcher::lookChanged));
    for (const auto signal : tracked.colors)
        m_tracking.push_back(connect(&m_look.colors(), signal, this, &AppIconWatcher::lookChanged));
}

void AppIconWatcher::lookChanged()
{
    // Once per arming; reads nothing. Re-arming waits for the main thread's next
    // turn, so it sees the changed value and whatever else changes alongside.
    for (const QMetaObject::Connection& connection : m_tracking)
        QObject::disconnect(connection);
    m_tracking.clear();
    Scheduler::shared().post(this, [this] { rearm(); });
}

void AppIconWatcher::rearm()
{
    track();
    if (m_pending)
        return;
    m_pending = true;
    Scheduler::shared().after(settleSeconds, this, [this] {
        m_pending = false;
        AppIcon::apply(false, m_look);
    });
}
