/*
 * Builds every presenter of the full-screen view from the controller's radio, settings, state and
 * volume, all parented to the scene, and relays their changes as the scene's own notify signals.
 * Layout numbers come from the window size the view sets. A single scale k fits the design canvas,
 * and the song block narrows to the room between the bottom corners while they are taken. The
 * editor's fade is a Transition that is moved on each editing change, and its progress drives both
 * the editor's opacity and its scale.
 */
#include "FullScreenScene.h"

#include "presenters/fullscreen/widgets/AlarmWidgetPresenter.h"
#include "presenters/fullscreen/widgets/ClockWidgetPresenter.h"
#include "FullScreenController.h"
#include "presenters/fullscreen/widgets/PlayingOnWidgetPresenter.h"
#include "presenters/fullscreen/widgets/SleepWidgetPresenter.h"
#include "SongArt.h"
#include "presenters/fullscreen/widgets/StatsWidgetPresenter.h"
#include "presenters/fullscreen/widgets/UpNextWidgetPresenter.h"

#include "platform/screen/ReduceMotion.h"
#include "radio/Radio.h"

#include <algorithm>

// Members are built in the header's declaration order. m_motion must stay declared before
// m_corners, and m_coverSwap before m_dial and m_song, because these initializers dereference
// them.
FullScreenScene::FullScreenScene(FullScreenController& controller, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_motion(new ReduceMotion(nullptr, this))
    , m_corners(new FullScreenCornersPresenter(controller.settings(), controller.state(), *m_motion,
                                               Appearance::shared(), this))
    , m_widgetEditor(new FullScreenWidgetEditorPresenter(controller.settings(), controller.state(),
                                                         Appearance::shared(), this))
    , m_backdrop(new FullScreenBackdropPresenter(controller.radio().lineup(), controller.radio().tuner(),
                                                 controller.radio().stationArt(), this))
    , m_coverSwap(new FullScreenCoverSwap(controller.state(), controller.settings(), this))
    , m_dial(new FullScreenDialPresenter(controller.radio().lineup(), controller.radio().tuner(),
                                         controller.radio().dialMotion(), controller.radio().stationArt(),
                                         controller.state(), *m_coverSwap, this))
    , m_song(new FullScreenSongPresenter(controller.radio().lineup(), controller.radio().tuner(),
                                         controller.radio().stationArt(), controller.state(), *m_coverSwap,
                                         Appearance::shared(), this))
    , m_bar(new FullScreenBarPresenter(controller.radio().lineup(), controller.radio().tuner(),
                                       controller.radio().dialMotion(), controller.radio().stationList(),
                                       controller.state(), controller.volume(), Appearance::shared(), this))
    , m_covers(new StationCoverPresenter(controller.radio().lineup(), Appearance::shared(), this))
    , m_editorShown(new Transition(Tween::Curve::EaseOut, controller.state().editing() ? 1 : 0, this))
{
    // The tiles follow the radio closely only while full screen shows.
    m_dial->setShown(controller.isOpen());
    // The dial presenter is the context, so this connection goes away with it.
    connect(&controller, &FullScreenController::openChanged, m_dial,
            [this] { m_dial->setShown(m_controller.isOpen()); });
    // The transition was seeded with the editing state when it was made. Each change then eases it
    // toward 1 or 0 over editorSeconds.
    connect(&controller.state(), &FullScreenState::editingChanged, this,
            [this] { m_editorShown->moveTo(m_controller.state().editing() ? 1 : 0, editorSeconds); });
    // editorScale depends on both the Reduce Motion flag and the transition's progress, so either
    // one re-notifies it.
    connect(this, &FullScreenScene::reduceMotionChanged, this, &FullScreenScene::editorScaleChanged);
    connect(m_editorShown, &Transition::progressChanged, this, &FullScreenScene::editorScaleChanged);
    // hasLiveWidgets reads both the editing flag and the widgets map, so both sources notify it.
    connect(&controller.state(), &FullScreenState::editingChanged, this, &FullScreenScene::hasLiveWidgetsChanged);
    connect(&controller.settings(), &FullScreenSettings::widgetsChanged, this,
            &FullScreenScene::hasLiveWidgetsChanged);
    connect(m_motion, &ReduceMotion::changed, this, &FullScreenScene::reduceMotionChanged);
    // songBlockWidth reads the size, the live widgets and the open dials; these three signals
    // cover every input it has.
    for (const auto signal : {&FullScreenScene::hasLiveWidgetsChanged, &FullScreenScene::sizeChanged})
        connect(this, signal, this, &FullScreenScene::songBlockWidthChanged);
    connect(&controller.state(), &FullScreenState::dialsOpenChanged, this, &FullScreenScene::songBlockWidthChanged);
    // The corners presenter calls this factory for each widget kind it shows, and the owner it
    // passes parents the new presenter. The controller is captured by reference, so it must
    // outlive every call.
    m_corners->makeWidget = [&controller](FullScreenWidget kind, QObject* owner) -> QObject* {
        switch (kind) {
        case FullScreenWidget::UpNext:
            return new UpNextWidgetPresenter(controller.radio().lineup(), controller.radio().stationList(),
                                             SongArt::shared(), owner);
        case FullScreenWidget::Clock:
            return new ClockWidgetPresenter(owner);
        case FullScreenWidget::SleepTimer:
            return new SleepWidgetPresenter(controller.sleep(), controller.state(), owner);
        case FullScreenWidget::Alarm:
            return new AlarmWidgetPresenter(controller.radio().lineup(), controller.radio().stationList(),
                                            controller.sleep(), controller.state(), owner);
        case FullScreenWidget::PlayingOn:
            return new PlayingOnWidgetPresenter(controller.radio().speakers(), controller.state(), owner);
        case FullScreenWidget::Stats:
            return new StatsWidgetPresenter(controller.stats(), controller.state(), owner);
        }
        // Reached only for a kind outside the enum's cases; the caller then gets no widget.
        return nullptr;
    };
}

FullScreenState* FullScreenScene::state() const
{
    return &m_controller.state();
}

double FullScreenScene::scale(double width, double height)
{
    // The smaller ratio keeps the whole canvas on screen. 2880 × 1800 gives 2. 1920 × 900 gives 1,
    // bounded by the height, which leaves spare width at the sides.
    return std::min(height / designHeight, width / designWidth);
}

bool FullScreenScene::hasLiveWidgets() const
{
    return ::hasLiveWidgets(m_controller.settings().widgets(), m_controller.state().editing());
}

double FullScreenScene::centreTop() const
{
    return hasLiveWidgets() ? centreTopWithWidgets : centreTopAlone;
}

void FullScreenScene::setSize(const QSizeF& size)
{
    // An unchanged size emits nothing, so repeated layout passes do not re-notify songBlockWidth.
    if (size == m_size)
        return;
    m_size = size;
    Q_EMIT sizeChanged();
}

bool FullScreenScene::lowerCornersTaken() const
{
    return hasLiveWidgets() || m_controller.state().dialsOpen();
}

double FullScreenScene::songBlockWidth() const
{
    // Before the view sets a size, QSizeF's default of −1 × −1 gives a negative k, and 0 × 0 gives
    // 0; both fall back to a 1440-point canvas. A 1920 × 900 window gives k 1 and a 1920-point
    // canvas.
    const double k = scale(m_size.width(), m_size.height());
    // The design canvas is as wide as the screen in points, 1440 or more.
    const double width = k > 0 ? m_size.width() / k : designWidth;
    // With the corners free, the smallest canvas leaves 1440 − 2 × 80 = 1280 points.
    if (!lowerCornersTaken())
        return width - 2 * songBlockMargin;
    // Each side loses the corner box's inset, its width and the 24-point gap.
    const double corner = FullScreenCornersPresenter::sideInset + CornerCellPresenter::width + songBlockCornerGap;
    return width - 2 * corner;
}

double FullScreenScene::editorScale() const
{
    if (reduceMotion())
        return 1;
    // Progress 0 gives 0.97, 0.5 gives 0.985 and 1 gives full size.
    return editorScaleFrom + (1 - editorScaleFrom) * m_editorShown->progress();
}

bool FullScreenScene::reduceMotion() const
{
    return m_motion->enabled();
}

QColor FullScreenScene::dimming()
{
    return QColor::fromRgbF(12 / 255.0f, 10 / 255.0f, 18 / 255.0f, 0.55f);
}

void FullScreenScene::close()
{
    m_controller.close();
}

void FullScreenScene::clearSelection()
{
    // Tested first, so nothing is set when no corner is selected.
    if (m_controller.state().selected())
        m_controller.state().setSelected(std::nullopt);
}
