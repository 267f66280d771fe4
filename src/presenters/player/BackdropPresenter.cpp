/*
 * Turns the look model's theme into a description of the player's card background, then paints
 * that description into an image. The Backdrop functions are pure: panelBackground picks the kind,
 * glassBackdrop chooses Liquid Glass or the frosted material, and render draws the frosted layers
 * or a grained gradient. BackdropPresenter holds one description, rebuilds it on every
 * Appearance::changed and signals only when it differs. The second constructor keeps a fixed glass
 * description and never listens.
 */
#include "BackdropPresenter.h"

#include <algorithm>
#include <cmath>

namespace Backdrop {

QColor cardBorder(const Appearance& look, bool liquidGlass)
{
    return liquidGlass ? QColor(Qt::transparent) : Palette::themeEdge(look);
}

double liquidGlassTintAlpha(double systemGlassTint)
{
    // Non-finite tints count as 0, so the alpha runs from 0.22 to 0.82. A tint of 0.5 gives 0.22 +
    // 0.3 = 0.52.
    const double tint = std::isfinite(systemGlassTint) ? std::clamp(systemGlassTint, 0.0, 1.0) : 0.0;
    return 0.22 + 0.6 * tint;
}

QColor frostedFill(bool light)
{
    // Close to what the system's popover and heads-up materials show over a plain desktop.
    QColor fill = light ? QColor(0xEC, 0xEC, 0xEE) : QColor(0x1E, 0x1E, 0x20);
    fill.setAlphaF(float(frostedAlpha));
    return fill;
}

GlassBackdropLook glassBackdrop(double smoke, bool light, bool systemHasLiquidGlass, bool usesLiquidGlass,
                                double systemGlassTint)
{
    GlassBackdropLook look;
    // Only light glass on a system with Liquid Glass uses the system view; dark glass stays
    // frosted even there.
    if (light && systemHasLiquidGlass) {
        look.material = GlassBackdropLook::Material::LiquidGlass;
        look.cornerRadius = cardCornerRadius(usesLiquidGlass);
        look.liquidTint = QColor(Qt::white);
        look.liquidTint.setAlphaF(float(liquidGlassTintAlpha(systemGlassTint)));
        return look;
    }
    look.material = GlassBackdropLook::Material::Frosted;
    look.cornerRadius = frostedCornerRadius;
    look.frostedFill = frostedFill(light);
    look.darkAppearance = !light;
    look.tint = light ? QColor(Qt::white) : QColor(Qt::black);
    // Light glass gets a fixed white tint. Dark glass uses the caller's smoke, clamped, and NaN
    // gives no tint.
    const double tintOpacity = light ? lightTintOpacity : (std::isfinite(smoke) ? std::clamp(smoke, 0.0, 1.0) : 0.0);
    look.tint.setAlphaF(float(tintOpacity));
    look.paperOpacity = paperOpacity;
    // The grain's pixels carry their own low alpha.
    look.grainOpacity = 1;
    return look;
}

PanelBackgroundLook panelBackground(ThemeStyle theme, bool glassIsLight, double customNoise,
                                    const Palette::Gradient& panelGradient, bool systemHasLiquidGlass,
                                    bool usesLiquidGlass, double systemGlassTint)
{
    PanelBackgroundLook look;
    switch (theme) {
    case ThemeStyle::Glass:
        look.kind = PanelBackgroundLook::Kind::Glass;
        look.glass = glassBackdrop(playerSmoke, glassIsLight, systemHasLiquidGlass, usesLiquidGlass, systemGlassTint);
        break;
    case ThemeStyle::Custom: {
        look.kind = PanelBackgroundLook::Kind::Custom;
        look.gradient = panelGradient;
        const Palette::GrainLayers layers = Palette::grainLayerOpacities(customNoise);
        // Two grain layers at the opacities derived from the noise, the second flagged true.
        look.grain = {{layers.first, false}, {layers.second, true}};
        break;
    }
    // Classic is painted as the plain gradient, with no grain layers.
    case ThemeStyle::Classic:
        look.kind = PanelBackgroundLook::Kind::Paper;
        look.gradient = panelGradient;
        break;
    }
    return look;
}

QImage render(const GlassBackdropLook& look, QSize points, double devicePixelRatio, const QImage& grain)
{
    QImage canvas = ImageEffects::newCanvas(points, devicePixelRatio);
    // Liquid Glass paints nothing itself, so the canvas goes back as newCanvas made it. A null
    // canvas from an empty size also returns at once.
    if (canvas.isNull() || look.material == GlassBackdropLook::Material::LiquidGlass)
        return canvas;
    // The layers go down in this order: material fill, tint, paper gradient, then grain at full
    // layer opacity.
    ImageEffects::fill(canvas, look.frostedFill);
    ImageEffects::fill(canvas, look.tint);
    ImageEffects::paintGradient(canvas, Palette::paperGradient(), look.paperOpacity);
    ImageEffects::tileGrain(canvas, grain, {look.grainOpacity, false});
    return canvas;
}

QImage render(const PanelBackgroundLook& look, QSize points, double devicePixelRatio, const QImage& grain)
{
    if (look.kind == PanelBackgroundLook::Kind::Glass)
        return render(look.glass, points, devicePixelRatio, grain);
    // Paper and Custom both go through grainedGradient; Paper's grain list is empty.
    return ImageEffects::grainedGradient(points, devicePixelRatio, look.gradient, look.grain, grain);
}

} // namespace Backdrop

BackdropPresenter::BackdropPresenter(Appearance& look, bool systemHasLiquidGlass, QObject* parent)
    : QObject(parent)
    , m_appearance(&look)
    , m_systemHasLiquidGlass(systemHasLiquidGlass)
{
    // Connected before the first refresh, which fills m_look. The glass constructor skips both,
    // and refresh must not run there because m_appearance stays null.
    connect(m_appearance, &Appearance::changed, this, &BackdropPresenter::refresh);
    refresh();
}

BackdropPresenter::BackdropPresenter(const GlassBackdropLook& glass, QObject* parent)
    : QObject(parent)
{
    m_look.kind = Kind::Glass;
    m_look.glass = glass;
}

double BackdropPresenter::firstGrainOpacity() const
{
    // Zero when the look has no such layer, as for Paper and Glass.
    return m_look.grain.size() > 0 ? m_look.grain[0].opacity : 0.0;
}

double BackdropPresenter::secondGrainOpacity() const
{
    return m_look.grain.size() > 1 ? m_look.grain[1].opacity : 0.0;
}

QImage BackdropPresenter::render(QSize points, double devicePixelRatio) const
{
    return Backdrop::render(m_look, points, devicePixelRatio);
}

void BackdropPresenter::refresh()
{
    const Appearance& a = *m_appearance;
    PanelBackgroundLook look = Backdrop::panelBackground(
        a.effectiveTheme(), a.glassIsLight(), a.colors().customNoise(), Palette::panelGradient(a), m_systemHasLiquidGlass,
        Palette::usesLiquidGlass(a, m_systemHasLiquidGlass), a.systemGlassTint());
    // An unchanged look emits nothing, so views redraw only on a real change.
    if (look == m_look)
        return;
    m_look = std::move(look);
    Q_EMIT changed();
}
