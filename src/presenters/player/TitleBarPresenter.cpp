/*
 * Gives the full player's title row its sizes, hit areas, window-dot looks and colours, and turns
 * its presses into requests. The free functions in TitleBarLook compute each value from plain
 * inputs, and TitleBarPresenter feeds them the current speakers, hover and appearance state. Each
 * outside change arrives as the one changed signal, so the view re-reads every property that
 * notifies on it. Dot presses become closeRequested, miniRequested or fullScreenRequested signals,
 * and the dice is handed to the dial.
 */
#include "presenters/player/TitleBarPresenter.h"

#include "look/ThemePalette.h"
#include "presenters/player/PlayerHover.h"
#include "radio/DialMotion.h"
#include "radio/Speakers.h"

namespace TitleBarLook {

// Dots drawn over the cover art reach 6 points sideways, and those on the panel reach 3.5; both
// reach 6 vertically.
HitPadding windowDotPadding(bool onArt) { return {onArt ? 6.0 : 3.5, 6}; }
HitPadding titleIconPadding() { return {6, 5}; }
HitPadding dialSwitchPadding() { return {4, 5}; }
HitPadding speakerKeyPadding() { return {6, 5}; }

QRectF hitRect(const QRectF& drawn, HitPadding padding)
{
    // The box grows by h on both sides and by v on top and bottom. A 12×12 dot at the origin with
    // padding {3.5, 6} takes clicks in (-3.5, -6, 19×24).
    return drawn.adjusted(-padding.h, -padding.v, padding.h, padding.v);
}

bool hits(const QRectF& drawn, HitPadding padding, QPointF point)
{
    // Inclusive edges: a click on the padded boundary still counts.
    const QRectF r = hitRect(drawn, padding);
    return point.x() >= r.left() && point.x() <= r.right() && point.y() >= r.top()
        && point.y() <= r.bottom();
}

const QList<WindowDot>& windowDots()
{
    // Built once on first call and shared after that. The order Close, Minimise, FullScreen
    // matches the Dot enum, so an index into this list is also a Dot value.
    static const QList<WindowDot> dots{
        {Dot::Close, *RGB::fromText(QStringLiteral("FF5F57")), QStringLiteral("xmark"),
         QStringLiteral("Hide (Mivaro stays in the tray)")},
        {Dot::Minimise, *RGB::fromText(QStringLiteral("FEBC2E")), QStringLiteral("minus"),
         QStringLiteral("Minimize to the cover")},
        {Dot::FullScreen, *RGB::fromText(QStringLiteral("28C840")),
         QStringLiteral("arrow.up.left.and.arrow.down.right"), QStringLiteral("Full screen (Ctrl+Meta+F)")},
    };
    return dots;
}

double dotSymbolSize(const QString& symbol)
{
    // Only "plus" gets 7.5, any symbol starting with "arrow" (the full-screen one) gets 5.5, and
    // "xmark" and "minus" fall through to 6.5.
    if (symbol == QLatin1String("plus"))
        return 7.5;
    if (symbol.startsWith(QLatin1String("arrow")))
        return 5.5;
    return 6.5;
}

QColor dotOutline(bool onArt, ThemeStyle theme, const QColor& themeEdge)
{
    // Over the art a fixed 30% black outline reads on any picture, Glass uses a lighter 15% black,
    // and other themes use their own edge colour.
    if (onArt)
        return QColor::fromRgbF(0, 0, 0, 0.3f);
    if (theme == ThemeStyle::Glass)
        return QColor::fromRgbF(0, 0, 0, 0.15f);
    return themeEdge;
}

double dotOutlineWidth(bool onArt, ThemeStyle theme)
{
    return (onArt || theme == ThemeStyle::Glass) ? 0.5 : 1;
}

QColor dotShadow(bool onArt)
{
    return onArt ? QColor::fromRgbF(0, 0, 0, 0.35f) : QColor(Qt::transparent);
}

QColor dotSymbolColour() { return QColor::fromRgbF(0, 0, 0, 0.55f); }

bool showsAirPlay(bool hasSpeakers, bool airPlayOn) { return hasSpeakers || airPlayOn; }

QColor titleIconColour(bool active, const QColor& accent, const QColor& ink)
{
    return active ? accent : ink;
}

QColor accent(const Appearance& look)
{
    // The Custom theme's own accent colour, passed through themeAccent for the current look.
    return Palette::themeAccent(Palette::customAccent(look).color(), look);
}

} // namespace TitleBarLook

TitleBarPresenter::TitleBarPresenter(const Speakers& speakers, DialMotion& dial, PlayerHover& hover, Appearance& look,
                                     QObject* parent)
    : QObject(parent), m_speakers(speakers), m_dial(dial), m_hover(hover), m_look(look)
{
    // Every source below funnels into the one changed signal, because each notifying property may
    // depend on any of them.
    const auto update = [this] { Q_EMIT changed(); };
    connect(&hover, &PlayerHover::dotsChanged, this, update);
    connect(&m_speakers, &Speakers::hasSpeakersChanged, this, update);
    connect(&m_speakers, &Speakers::airPlayOnChanged, this, update);
    connect(&look.player(), &PlayerOptions::playerVolumeChanged, this, update);
    connect(&look, &Appearance::changed, this, update);
}

bool TitleBarPresenter::dotsHover() const { return m_hover.dots(); }
void TitleBarPresenter::setDotsHover(bool hover) { m_hover.setDots(hover); }

bool TitleBarPresenter::showsAirPlay() const
{
    return TitleBarLook::showsAirPlay(m_speakers.hasSpeakers(), m_speakers.airPlayOn());
}

bool TitleBarPresenter::airPlayActive() const { return m_speakers.airPlayOn(); }

QColor TitleBarPresenter::airPlayColour() const
{
    return TitleBarLook::titleIconColour(airPlayActive(), accent(), ink());
}

bool TitleBarPresenter::showsVolume() const { return m_look.player().playerVolume(); }
QColor TitleBarPresenter::ink() const { return Palette::themeInk(m_look); }
QColor TitleBarPresenter::accent() const { return TitleBarLook::accent(m_look); }

QColor TitleBarPresenter::dotOutline() const
{
    // Always drawn as not on art, since these are the panel's dots.
    return TitleBarLook::dotOutline(false, m_look.effectiveTheme(), Palette::themeEdge(m_look));
}

double TitleBarPresenter::dotOutlineWidth() const
{
    return TitleBarLook::dotOutlineWidth(false, m_look.effectiveTheme());
}

QVariantList TitleBarPresenter::dots()
{
    QVariantList list;
    // Each entry becomes a map with the keys the view reads; symbolSize is computed from the
    // symbol's name.
    for (const TitleBarLook::WindowDot& look : TitleBarLook::windowDots()) {
        QVariantMap dot;
        dot.insert(QStringLiteral("colour"), look.colour.color());
        dot.insert(QStringLiteral("symbol"), look.symbol);
        dot.insert(QStringLiteral("help"), look.help);
        dot.insert(QStringLiteral("symbolSize"), TitleBarLook::dotSymbolSize(look.symbol));
        list.append(dot);
    }
    return list;
}

void TitleBarPresenter::pressDot(int dot)
{
    // The int comes from the view and is cast to Dot, so 0 is Close, 1 Minimise and 2 FullScreen.
    // Any other number matches no case and emits nothing.
    switch (TitleBarLook::Dot(dot)) {
    case TitleBarLook::Dot::Close: Q_EMIT closeRequested(); break;
    // The minimise dot always asks for the mini player, so it passes true.
    case TitleBarLook::Dot::Minimise: Q_EMIT miniRequested(true); break;
    case TitleBarLook::Dot::FullScreen: Q_EMIT fullScreenRequested(); break;
    }
}

void TitleBarPresenter::rollDice() { m_dial.rollDice(); }
