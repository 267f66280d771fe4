#include "FullScreenBackdropPresenter.h"

#include "BackdropWant.h"

#include "presenters/Transition.h"

#include "radio/Lineup.h"
#include "radio/StationArt.h"
#include "radio/Tuner.h"

namespace {

// The source's identity: the paper (no image) is 0.
qint64 sourceOf(const QImage& image)
{
    return image.isNull() ? 0 : image.cacheKey();
}

} // namespace

FullScreenBackdropPresenter::FullScreenBackdropPresenter(const Lineup& lineup, const Tuner& tuner,
                                                         const StationArt& art, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_tuner(tuner)
    , m_art(art)
    , m_fade(new Transition(Tween::Curve::EaseInOut, 1, fadeStepsPerSecond, this))
{
    connect(m_fade, &Transition::progressChanged, this, &FullScreenBackdropPresenter::overOpacityChanged);
    connect(m_fade, &Transition::arrived, this, &FullScreenBackdropPresenter::fadeEnded);
    for (auto signal : {&Lineup::stationsChanged, &Lineup::focusedChanged})
        connect(&m_lineup, signal, this, &FullScreenBackdropPresenter::follow);
    for (auto signal :
         {&Tuner::isOnChanged, &Tuner::statusChanged, &Tuner::tunedIDChanged, &Tuner::isPreviewingChanged})
        connect(&m_tuner, signal, this, &FullScreenBackdropPresenter::follow);
    for (auto signal : {&MusicState::liveTitleChanged, &MusicState::liveArtistChanged})
        connect(&m_tuner.musicState(), signal, this, &FullScreenBackdropPresenter::follow);
    for (auto signal : {&StationArt::nowArtworkChanged, &StationArt::nowArtworkKeyChanged,
                        &StationArt::previewArtworkChanged, &StationArt::previewKeyChanged})
        connect(&m_art, signal, this, &FullScreenBackdropPresenter::follow);
    // Whether the picture the machine shows next fades in, also when it is made late.
    connect(&m_machine, &FullScreenBackdrop::shown, this, [this](const QString&, bool fades) {
        m_showFades = fades;
        // The paper after the paper changes no image: composed once the show is done.
        Scheduler::shared().after(0, this, [this] { compose(); });
    });
    connect(&m_machine, &FullScreenBackdrop::overChanged, this, &FullScreenBackdropPresenter::compose);
    connect(&m_pictures, &BackdropPictures::pictureReady, this, &FullScreenBackdropPresenter::compose);
}

void FullScreenBackdropPresenter::setArea(double width, double height, double ratio, double k)
{
    const QSizeF points(width, height);
    if (points == m_points && ratio == m_ratio && k == m_k)
        return;
    m_points = points;
    m_ratio = ratio;
    m_k = k;
    // Pictures for the new size; the old ones stay until those are made.
    m_overSource = -1;
    compose();
}

void FullScreenBackdropPresenter::start()
{
    m_started = true;
    m_machine.cameOnScreen();
    follow();
}

void FullScreenBackdropPresenter::stop()
{
    m_started = false;
}

void FullScreenBackdropPresenter::follow()
{
    if (m_started)
        m_machine.setWant(backdropWant(BackdropRadio::of(m_lineup, m_tuner, m_art)));
}

void FullScreenBackdropPresenter::compose()
{
    if (m_machine.overKey().isEmpty())
        return;
    const QImage& source = m_machine.over();
    if (sourceOf(source) == m_overSource)
        return;
    const QImage picture = m_pictures.picture(source, m_points, m_ratio, m_k);
    // Still being made (or no area yet): what shows stays on top.
    if (picture.isNull())
        return;
    const bool sized = m_overSource == -1 && !m_over.isNull();
    m_overSource = sourceOf(source);
    // A new size redraws what shows; a new picture fades in when the machine fades.
    const bool fades = !sized && m_showFades && !m_over.isNull();
    // A fade under way is overtaken: its half-faded picture goes under at full opacity.
    m_under = fades ? m_over : QImage();
    m_over = picture;
    m_fading = fades;
    Q_EMIT picturesChanged();
    // A fade's end drops the picture under it (`fadeEnded`, when the fade arrives).
    m_fade->run(fades ? 0 : 1, 1, fades ? FullScreenBackdrop::fadeSeconds : 0);
}

double FullScreenBackdropPresenter::overOpacity() const
{
    return m_fade->progress();
}

void FullScreenBackdropPresenter::fadeEnded()
{
    if (!m_fading)
        return;
    m_fading = false;
    m_under = QImage();
    Q_EMIT picturesChanged();
}

QColor FullScreenBackdropPresenter::base()
{
    static const QColor shaded = BackdropPicture::shadedBase();
    return shaded;
}
