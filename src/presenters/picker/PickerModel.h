#pragma once

#include "look/Appearance.h"
#include "look/RGB.h"
#include "platform/screen/ColorSampler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// The colour picker's model, one per opening: what is edited (the Custom theme's
// colours, gradient and grain, or the Glass accent), the hue, saturation and value
// being edited, the hex field's text and the selected gradient stop. Every edit is
// written through the look model at once; cancel() puts back what was there when
// it opened. Main thread only.
class PickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the colour picker's opener")
    Q_PROPERTY(Target target READ target CONSTANT)
    Q_PROPERTY(double h READ h WRITE setH NOTIFY hChanged)
    Q_PROPERTY(double s READ s WRITE setS NOTIFY sChanged)
    Q_PROPERTY(double v READ v WRITE setV NOTIFY vChanged)
    Q_PROPERTY(QString hexText READ hexText WRITE setHexText NOTIFY hexTextChanged)
    Q_PROPERTY(Stop stop READ stop WRITE setStop NOTIFY stopChanged)
    Q_PROPERTY(double noise READ noise WRITE setNoise NOTIFY noiseChanged)
    Q_PROPERTY(bool cancelled READ cancelled NOTIFY cancelledChanged)
    Q_PROPERTY(bool sampling READ sampling NOTIFY samplingChanged)

public:
    enum class Target { Custom, GlassAccent };
    Q_ENUM(Target)
    enum class Stop { Start, End };
    Q_ENUM(Stop)
    struct Ramp {
        RGB colour;
        double start = 0;
        double end = 1;
        bool on = false;
    };
    using MakeSampler = std::function<std::unique_ptr<ColorSampler>()>;

    // Takes the snapshot and puts the edited theme (Custom or Glass) into the theme
    // slot the night rule picks now, saved at once.
    explicit PickerModel(Target target, Appearance& look = Appearance::shared(),
                         MakeSampler makeSampler = &makeScreenColorSampler, QObject* parent = nullptr);
    ~PickerModel() override;

    Target target() const { return m_target; }
    RGB original() const { return m_original; }
    RGB originalAccent() const { return m_originalAccent; }
    const Ramp& originalRamp() const { return m_originalRamp; }
    ThemeStyle originalTheme() const { return m_originalTheme; }
    double originalNoise() const { return m_originalNoise; }

    // Each set stores the value, then writes the colour through, also when unchanged.
    double h() const { return m_h; }
    void setH(double h);
    double s() const { return m_s; }
    void setS(double s);
    double v() const { return m_v; }
    void setV(double v);
    RGB color() const { return RGB::fromHSV(m_h, m_s, m_v); }

    QString hexText() const { return m_hexText; }
    void setHexText(const QString& text);
    Stop stop() const { return m_stop; }
    void setStop(Stop stop);
    bool loading() const { return m_loading; }
    bool cancelled() const { return m_cancelled; }
    // The grain: written to the look model on every set, until the model is cancelled.
    double noise() const { return m_noise; }
    void setNoise(double noise);

    // The colour given as three channels: the hue only when it has one, the
    // saturation only when it is not black, then the value; each written through.
    Q_INVOKABLE void setFromRGB(double r, double g, double b);
    void setFromRGB(const RGB& colour) { setFromRGB(colour.r, colour.g, colour.b); }
    // Selects a gradient stop and loads its colour, writing nothing.
    Q_INVOKABLE void selectStop(Stop stop);
    Q_INVOKABLE void addRampColor();
    Q_INVOKABLE void removeRampColor();
    // The hex field's Return: its colour, or the text snaps back.
    Q_INVOKABLE void commitHexText();
    // Starts the screen sampler; nothing while one runs.
    Q_INVOKABLE void pickFromScreen();
    // The sampler's answer.
    void takeSampledColor(std::optional<SampledColor> colour);
    bool sampling() const { return m_sampler != nullptr; }
    // Ends a running sampler without a colour (the panel closed).
    void stopSampling();
    // Puts back everything the snapshot holds, for both targets; later writes are ignored.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void hChanged();
    void sChanged();
    void vChanged();
    void hexTextChanged();
    void stopChanged();
    void noiseChanged();
    void cancelledChanged();
    void samplingChanged();

private:
    void applyHSV();
    void setLoading(bool loading) { m_loading = loading; }
    template <typename T>
    bool store(T& field, const T& value, void (PickerModel::*changed)());

    Appearance& m_look;
    MakeSampler m_makeSampler;
    const Target m_target;
    const RGB m_original;
    const RGB m_originalAccent;
    const Ramp m_originalRamp;
    const ThemeStyle m_originalTheme;
    const double m_originalNoise;
    // The theme slot the opening wrote: Cancel puts its theme back there, even when
    // the night rule has flipped meanwhile.
    bool m_wroteNightTheme = false;
    double m_noise = 0;
    double m_h = 0;
    double m_s = 0;
    double m_v = 0;
    QString m_hexText;
    Stop m_stop = Stop::Start;
    bool m_loading = false;
    bool m_cancelled = false;
    std::unique_ptr<ColorSampler> m_sampler;
};

// The gradient's stops, on the look model.
RGB stopColor(PickerModel::Stop stop, const Appearance& look = Appearance::shared());
double stopPosition(PickerModel::Stop stop, const Appearance& look = Appearance::shared());
// Clamped to 0...1; the stops may meet but never cross.
void moveStop(PickerModel::Stop stop, double position, Appearance& look = Appearance::shared());
