#pragma once

#include "look/Appearance.h"
#include "look/ImageEffects.h"
#include "look/ThemePalette.h"
#include "platform/process/SystemVersion.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QtQml/qqmlregistration.h>

// How a glass backdrop is drawn: the system's Liquid Glass view, or the frosted
// material with a tint, a faint paper gradient and grain over it. The frosted
// material cannot see behind the window here, so it is one translucent fill.
struct GlassBackdropLook {
    enum class Material { LiquidGlass, Frosted };
    Material material = Material::Frosted;
    // Liquid Glass: the view's corner radius and its tint colour.
    double cornerRadius = 10;
    QColor liquidTint;
    // Frosted: the material's fill, the material's appearance, and the layers over it.
    QColor frostedFill;
    bool darkAppearance = false;
    QColor tint;
    double paperOpacity = 0;
    double grainOpacity = 0;
    bool operator==(const GlassBackdropLook&) const = default;
};

// What a card of the player paints behind itself.
struct PanelBackgroundLook {
    Q_GADGET
public:
    enum class Kind { Paper, Custom, Glass };
    Q_ENUM(Kind)
    Kind kind = Kind::Paper;
    // Paper and Custom: the gradient, top to bottom; Custom adds two grain layers.
    Palette::Gradient gradient;
    QList<ImageEffects::GrainLayer> grain;
    // Glass.
    GlassBackdropLook glass;
    bool operator==(const PanelBackgroundLook&) const = default;
};

namespace Backdrop {

// The opacity of the dark tint on dark glass behind the player's cards.
inline constexpr double playerSmoke = 0.08;
// The frosted material's mask keeps corners of this radius at any size.
inline constexpr double frostedCornerRadius = 10;
// The frosted view is drawn slightly see-through.
inline constexpr double frostedAlpha = 0.93;
inline constexpr double lightTintOpacity = 0.3;
inline constexpr double paperOpacity = 0.1;

// The Liquid Glass tint's alpha: 0.22 + 0.6 · the system's glass tint (taken within 0...1).
double liquidGlassTintAlpha(double systemGlassTint);
// The frosted material as one fill: a light popover grey, or a dark heads-up grey,
// at the view's alpha.
QColor frostedFill(bool light);
// The glass backdrop. `light` with a system that has Liquid Glass gives the system
// view, whose corner radius follows whether the caller draws with Liquid Glass;
// everything else gives the frosted material, white at 0.3 on light glass and black
// at `smoke` on dark glass.
GlassBackdropLook glassBackdrop(double smoke, bool light, bool systemHasLiquidGlass, bool usesLiquidGlass,
                                double systemGlassTint);
// The player's background for the effective theme.
PanelBackgroundLook panelBackground(ThemeStyle theme, bool glassIsLight, double customNoise,
                                    const Palette::Gradient& panelGradient, bool systemHasLiquidGlass,
                                    bool usesLiquidGlass, double systemGlassTint);

// Every card of the player, full or mini, is cut to this radius and outlined
// inside its edge; under Liquid Glass the outline is clear.
inline constexpr double cardBorderWidth = 1.5;
inline double cardCornerRadius(bool liquidGlass) { return liquidGlass ? 18 : 10; }
QColor cardBorder(const Appearance& look, bool liquidGlass);

// The background as a picture of size points at this pixel ratio. Liquid Glass is
// the system's own view, so its picture is transparent. Null for an empty size.
QImage render(const PanelBackgroundLook& look, QSize points, double devicePixelRatio,
              const QImage& grain = Palette::makeGrainImage());
QImage render(const GlassBackdropLook& look, QSize points, double devicePixelRatio,
              const QImage& grain = Palette::makeGrainImage());

} // namespace Backdrop

// The background of the player's cards, following the look model.
class BackdropPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(PanelBackgroundLook::Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(bool liquidGlass READ liquidGlass NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY changed)
    Q_PROPERTY(QColor liquidTint READ liquidTint NOTIFY changed)
    Q_PROPERTY(QColor frostedFill READ frostedFill NOTIFY changed)
    Q_PROPERTY(bool darkAppearance READ darkAppearance NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    Q_PROPERTY(double firstGrainOpacity READ firstGrainOpacity NOTIFY changed)
    Q_PROPERTY(double secondGrainOpacity READ secondGrainOpacity NOTIFY changed)

public:
    using Kind = PanelBackgroundLook::Kind;

    explicit BackdropPresenter(Appearance& look = Appearance::shared(),
                             bool systemHasLiquidGlass = SystemVersion::hasLiquidGlass(), QObject* parent = nullptr);
    // A glass backdrop that stays as given, whatever the theme (the colour picker's dark glass).
    explicit BackdropPresenter(const GlassBackdropLook& glass, QObject* parent = nullptr);

    const PanelBackgroundLook& look() const { return m_look; }
    Kind kind() const { return m_look.kind; }
    bool liquidGlass() const
    {
        return m_look.kind == Kind::Glass && m_look.glass.material == GlassBackdropLook::Material::LiquidGlass;
    }
    double cornerRadius() const { return m_look.glass.cornerRadius; }
    QColor liquidTint() const { return m_look.glass.liquidTint; }
    QColor frostedFill() const { return m_look.glass.frostedFill; }
    bool darkAppearance() const { return m_look.glass.darkAppearance; }
    QColor tint() const { return m_look.glass.tint; }
    double firstGrainOpacity() const;
    double secondGrainOpacity() const;

    // The picture the view shows, redrawn by the view on `changed`.
    Q_INVOKABLE QImage render(QSize points, double devicePixelRatio) const;

Q_SIGNALS:
    void changed();

private:
    void refresh();

    Appearance* m_appearance = nullptr;
    bool m_systemHasLiquidGlass = false;
    PanelBackgroundLook m_look;
};
