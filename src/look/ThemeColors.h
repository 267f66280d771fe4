#pragma once

#include "look/AppearanceKeys.h"
#include "look/RGB.h"

#include <QObject>

class Defaults;

// The colours the user picks for the look: the Custom theme's colour, its second
// colour with the ramp between them, its noise, and the Glass accent. Every
// property is written to the defaults at each assignment (also of an unchanged
// value); observers hear only of real changes. Main thread only.
class ThemeColors : public QObject {
    Q_OBJECT
    Q_PROPERTY(RGB customColor READ customColor WRITE setCustomColor NOTIFY customColorChanged)
    Q_PROPERTY(bool customRampOn READ customRampOn WRITE setCustomRampOn NOTIFY customRampOnChanged)
    Q_PROPERTY(RGB customRampColor READ customRampColor WRITE setCustomRampColor NOTIFY customRampColorChanged)
    Q_PROPERTY(double customRampStart READ customRampStart WRITE setCustomRampStart NOTIFY customRampStartChanged)
    Q_PROPERTY(double customRampEnd READ customRampEnd WRITE setCustomRampEnd NOTIFY customRampEndChanged)
    Q_PROPERTY(RGB glassAccent READ glassAccent WRITE setGlassAccent NOTIFY glassAccentChanged)
    Q_PROPERTY(double customNoise READ customNoise WRITE setCustomNoise NOTIFY customNoiseChanged)

public:
    // Reads every colour from the store; writes nothing.
    explicit ThemeColors(Defaults& defaults, QObject* parent = nullptr);

    RGB customColor() const { return m_customColor; }
    void setCustomColor(const RGB& colour);
    bool customRampOn() const { return m_customRampOn; }
    void setCustomRampOn(bool on);
    RGB customRampColor() const { return m_customRampColor; }
    void setCustomRampColor(const RGB& colour);
    double customRampStart() const { return m_customRampStart; }
    void setCustomRampStart(double position);
    double customRampEnd() const { return m_customRampEnd; }
    void setCustomRampEnd(double position);
    RGB glassAccent() const { return m_glassAccent; }
    void setGlassAccent(const RGB& colour);
    double customNoise() const { return m_customNoise; }
    void setCustomNoise(double noise);

    // The second Custom colour, with the migration from the earlier gradient keys.
    static RGB readCustomRampColor(const Defaults& defaults);
    static RGB defaultGlassAccent();
    static RGB defaultCustomColor();

Q_SIGNALS:
    // Any colour changed (once per change).
    void changed();
    void customColorChanged();
    void customRampOnChanged();
    void customRampColorChanged();
    void customRampStartChanged();
    void customRampEndChanged();
    void glassAccentChanged();
    void customNoiseChanged();

private:
    Defaults& m_defaults;
    RGB m_customColor;
    bool m_customRampOn = true;
    RGB m_customRampColor;
    double m_customRampStart = 0;
    double m_customRampEnd = 1.0;
    RGB m_glassAccent;
    double m_customNoise = 0;
};
