/*
 * Edits one colour live through the Appearance model and keeps what is needed to undo it. The
 * constructor snapshots colours, ramp, grain and theme, loads the edited colour into h, s and v,
 * and switches the theme slot. Each h, s or v set then runs applyHSV, which writes the colour to
 * the accent, the first colour or the ramp colour. selectStop, the hex field and the screen
 * sampler all end in setFromRGB. cancel stops any sampler and raises m_cancelled so applyHSV and
 * setNoise write nothing more, then writes the snapshot back.
 */
#include "PickerModel.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// Clamps to 0...1 and turns NaN or infinity into the fallback: unit(1.3, 0.5) gives 1 and
// unit(NaN, 0.5) gives 0.5, so a setter keeps its old value on non-finite input.
double unit(double x, double fallback)
{
    return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : fallback;
}

} // namespace

PickerModel::PickerModel(Target target, Appearance& look, MakeSampler makeSampler, QObject* parent)
    : QObject(parent)
    , m_look(look)
    , m_makeSampler(std::move(makeSampler))
    , m_target(target)
    , m_original(look.colors().customColor())
    , m_originalAccent(look.colors().glassAccent())
    , m_originalRamp{look.colors().customRampColor(), look.colors().customRampStart(), look.colors().customRampEnd(), look.colors().customRampOn()}
    , m_originalTheme(look.effectiveTheme())
    , m_originalNoise(look.colors().customNoise())
    , m_noise(look.colors().customNoise())
{
    // The ramp's second colour is not loaded here; it only reaches h, s and v through selectStop.
    const RGB edited = target == Target::GlassAccent ? look.colors().glassAccent() : look.colors().customColor();
    const RGB::HSV hsv = edited.hsv();
    m_h = hsv.hue;
    m_s = hsv.saturation;
    m_v = hsv.value;
    m_hexText = edited.text();

    const ThemeStyle theme = target == Target::GlassAccent ? ThemeStyle::Glass : ThemeStyle::Custom;
    m_wroteNightTheme = look.nightRuleHolds();
    if (m_wroteNightTheme)
        look.setNightTheme(theme);
    else
        look.setDayTheme(theme);
}

PickerModel::~PickerModel() = default;

template <typename T>
bool PickerModel::store(T& field, const T& value, void (PickerModel::*changed)())
{
    // Equal values emit nothing, so only real changes notify.
    if (field == value)
        return false;
    field = value;
    Q_EMIT(this->*changed)();
    return true;
}

void PickerModel::setH(double h)
{
    store(m_h, unit(h, m_h), &PickerModel::hChanged);
    applyHSV();
}

void PickerModel::setS(double s)
{
    store(m_s, unit(s, m_s), &PickerModel::sChanged);
    applyHSV();
}

void PickerModel::setV(double v)
{
    store(m_v, unit(v, m_v), &PickerModel::vChanged);
    applyHSV();
}

void PickerModel::setHexText(const QString& text)
{
    store(m_hexText, text, &PickerModel::hexTextChanged);
}

void PickerModel::setStop(Stop stop)
{
    store(m_stop, stop, &PickerModel::stopChanged);
}

void PickerModel::setNoise(double noise)
{
    // A cancelled model only restores: a late slider change must not undo the restored grain.
    if (m_cancelled)
        return;
    store(m_noise, unit(noise, m_noise), &PickerModel::noiseChanged);
    m_look.colors().setCustomNoise(m_noise);
}

void PickerModel::applyHSV()
{
    // While a stop's colour is loading, nothing is written back; after cancel, nothing overwrites
    // the restored snapshot.
    if (m_loading || m_cancelled)
        return;
    const RGB c = color();
    if (m_target == Target::GlassAccent)
        m_look.colors().setGlassAccent(c);
    else if (m_stop == Stop::Start)
        m_look.colors().setCustomColor(c);
    else
        m_look.colors().setCustomRampColor(c);
    setHexText(c.text());
}

void PickerModel::setFromRGB(double r, double g, double b)
{
    // Mid grey (0.5, 0.5, 0.5) has saturation 0, so the hue stays and only s becomes 0 and v 0.5.
    // Black keeps both hue and saturation, so raising v again brings back the earlier colour.
    const RGB::HSV hsv = RGB{unit(r, 0), unit(g, 0), unit(b, 0)}.hsv();
    if (hsv.saturation > 0 && hsv.value > 0)
        setH(hsv.hue);
    if (hsv.value > 0)
        setS(hsv.saturation);
    setV(hsv.value);
}

void PickerModel::selectStop(Stop stop)
{
    if (stop == m_stop)
        return;
    setStop(stop);
    // With loading set, applyHSV skips both the write and the hex update, which is why the hex
    // text is set afterwards.
    setLoading(true);
    setFromRGB(stopColor(stop, m_look));
    setLoading(false);
    setHexText(color().text());
}

void PickerModel::addRampColor()
{
    if (m_look.colors().customRampOn())
        return;
    // An end equal to the start would give a flat gradient, so the end starts as the first colour
    // mixed with white by 0.45.
    if (m_look.colors().customRampColor() == m_look.colors().customColor())
        m_look.colors().setCustomRampColor(mixRGB(m_look.colors().customColor(), whiteRGB, 0.45));
    // Stops closer than 0.05 spread back to the full range: start 0.5 and end 0.52 become 0 and 1.
    if (m_look.colors().customRampEnd() - m_look.colors().customRampStart() < 0.05) {
        m_look.colors().setCustomRampStart(0);
        m_look.colors().setCustomRampEnd(1);
    }
    m_look.colors().setCustomRampOn(true);
    selectStop(Stop::End);
}

void PickerModel::removeRampColor()
{
    if (!m_look.colors().customRampOn())
        return;
    // The selected stop is the one removed. With Start selected, the second colour moves into the
    // first; with End selected, the first colour stays.
    if (m_stop == Stop::Start)
        m_look.colors().setCustomColor(m_look.colors().customRampColor());
    m_look.colors().setCustomRampOn(false);
    // selectStop does nothing for the selected stop: from End it always loads the first colour.
    setStop(Stop::End);
    selectStop(Stop::Start);
}

void PickerModel::commitHexText()
{
    const std::optional<RGB> parsed = RGB::fromText(m_hexText);
    // Unparseable text snaps back to the current colour's text and writes nothing to the look
    // model.
    if (!parsed) {
        setHexText(color().text());
        return;
    }
    setFromRGB(*parsed);
    // A colour already shown writes nothing new, but the text still takes its canonical form.
    setHexText(color().text());
}

void PickerModel::pickFromScreen()
{
    // A factory that returns null leaves sampling false and emits nothing.
    if (m_sampler || m_cancelled || !m_makeSampler)
        return;
    m_sampler = m_makeSampler();
    if (!m_sampler)
        return;
    Q_EMIT samplingChanged();
    // QPointer covers the model being destroyed before the answer comes. The pointer comparison
    // drops answers from a sampler that was stopped or replaced.
    QPointer<PickerModel> self(this);
    ColorSampler* sampler = m_sampler.get();
    sampler->start([self, sampler](std::optional<SampledColor> colour) {
        // Only the running sampler's answer counts.
        if (self && self->m_sampler.get() == sampler)
            self->takeSampledColor(colour);
    });
}

void PickerModel::takeSampledColor(std::optional<SampledColor> colour)
{
    // The sampler calls with its last act: it may go here.
    const std::unique_ptr<ColorSampler> finished = std::move(m_sampler);
    // Taking the sampler out first makes sampling() false before the signal. The sampler is
    // destroyed only as this function returns.
    if (finished)
        Q_EMIT samplingChanged();
    if (!colour || !std::isfinite(colour->r) || !std::isfinite(colour->g) || !std::isfinite(colour->b))
        return;
    setFromRGB(std::clamp(colour->r, 0.0, 1.0), std::clamp(colour->g, 0.0, 1.0), std::clamp(colour->b, 0.0, 1.0));
}

void PickerModel::stopSampling()
{
    if (!m_sampler)
        return;
    // With m_sampler already cleared, any answer that cancel delivers fails the callback's pointer
    // check.
    std::unique_ptr<ColorSampler> sampler = std::move(m_sampler);
    sampler->cancel();
    Q_EMIT samplingChanged();
}

void PickerModel::cancel()
{
    // Sampling stops first so no sampled colour lands after the restore.
    stopSampling();
    store(m_cancelled, true, &PickerModel::cancelledChanged);
    m_look.colors().setGlassAccent(m_originalAccent);
    m_look.colors().setCustomColor(m_original);
    m_look.colors().setCustomRampColor(m_originalRamp.colour);
    m_look.colors().setCustomRampStart(m_originalRamp.start);
    m_look.colors().setCustomRampEnd(m_originalRamp.end);
    m_look.colors().setCustomRampOn(m_originalRamp.on);
    m_look.colors().setCustomNoise(m_originalNoise);
    if (m_wroteNightTheme)
        m_look.setNightTheme(m_originalTheme);
    else
        m_look.setDayTheme(m_originalTheme);
}

RGB stopColor(PickerModel::Stop stop, const Appearance& look)
{
    return stop == PickerModel::Stop::Start ? look.colors().customColor() : look.colors().customRampColor();
}

double stopPosition(PickerModel::Stop stop, const Appearance& look)
{
    return stop == PickerModel::Stop::Start ? look.colors().customRampStart() : look.colors().customRampEnd();
}

void moveStop(PickerModel::Stop stop, double position, Appearance& look)
{
    if (!std::isfinite(position))
        return;
    const double p = std::clamp(position, 0.0, 1.0);
    // Stops may meet but not pass: with the end at 0.6, moving the start to 0.8 sets it to 0.6.
    if (stop == PickerModel::Stop::Start)
        look.colors().setCustomRampStart(std::min(p, look.colors().customRampEnd()));
    else
        look.colors().setCustomRampEnd(std::max(p, look.colors().customRampStart()));
}
