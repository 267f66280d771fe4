#include "WindowController.h"

#include "ui/views/QmlModules.h"
#include "ui/views/ViewIncubation.h"
#include "ui/windows/FloatingPanel.h"
#include "ui/windows/SettingsWindow.h"

#include "look/Appearance.h"
#include "platform/screen/ColorSampler.h"
#include "platform/time/Scheduler.h"
#include "platform/process/SystemVersion.h"
#include "presenters/fullscreen/FullScreenController.h"
#include "presenters/panel/PanelController.h"
#include "presenters/picker/ColorPickerPresenter.h"
#include "presenters/settings/SettingsModel.h"
#include "presenters/settings/SettingsScene.h"

#include <QApplication>
#include <QPointer>
#include <QGuiApplication>
#include <QWidget>
#include <QScreen>

WindowController::WindowController(SettingsModel& settingsModel, QObject* parent)
    : QObject(parent)
    , m_settingsModel(settingsModel)
{
}

WindowController::~WindowController()
{
    // The settings window refers to what the launch made: it goes first.
    m_settingsWindow.reset();
    m_pickerWindow.reset();
}

void WindowController::setPanel(FloatingPanel* panel, PanelController* controller)
{
    m_panel = panel;
    m_panelController = controller;
}

void WindowController::setFullScreen(FullScreenController* fullScreen)
{
    m_fullScreen = fullScreen;
    if (!m_fullScreen)
        return;
    QPointer<WindowController> self(this);
    m_fullScreen->onOpen = [self] {
        if (!self)
            return;
        self->m_playerBeforeFullScreen = self->panelShown();
        self->m_panelController->orderOutNow();
    };
    m_fullScreen->onClose = [self] {
        if (self && self->m_playerBeforeFullScreen)
            self->showPanel();
    };
    m_fullScreen->onSettings = [self](std::optional<SettingsPage> page) {
        if (self)
            self->openSettings(page);
    };
}

void WindowController::showPanel()
{
    m_playerHiddenWithApp = false;
    if (m_panelController)
        m_panelController->showPanel();
}

void WindowController::hidePanel()
{
    if (m_panelController)
        m_panelController->hidePanel();
}

void WindowController::setMini(bool mini)
{
    if (m_panelController)
        m_panelController->setMini(mini);
}

bool WindowController::panelShown() const
{
    return m_panel && m_panelController && m_panel->isVisible() && !m_panelController->hiding();
}

void WindowController::reopen()
{
    if (!m_panel)
        return;
    if (!panelShown())
        showPanel();
    else
        hidePanel();
}

void WindowController::hideWindow(QWindow& window)
{
    // A widget's window hides through its widget: hidden behind the widget's back,
    // the widget would still count itself shown and its next show() would map nothing.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == &window) {
            widget->hide();
            return;
        }
    }
    window.hide();
}

void WindowController::hideAll()
{
    // Full screen closes as its own close does, and its window hides at once below.
    // The player it put away counts as showing: it comes back with Mivaro, not now.
    if (isFullScreenOpen()) {
        m_playerHiddenWithApp = m_playerHiddenWithApp || m_playerBeforeFullScreen;
        m_playerBeforeFullScreen = false;
        m_fullScreen->close();
    }
    m_playerHiddenWithApp = m_playerHiddenWithApp || panelShown();
    hidePanel();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = window->type();
        const bool own = type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
        if (window != m_panel && own && window->isVisible())
            hideWindow(*window);
    }
}

void WindowController::bringPlayerBack(bool settingsInFront)
{
    Scheduler::shared().post(this, [this, settingsInFront] {
        showPanel();
        if (m_panel)
            m_panel->requestActivate();
        // The switch was flipped there: that window stays in front.
        if (settingsInFront && m_settingsWindow)
            m_settingsWindow->showInFront();
    });
}

void WindowController::openSettings(std::optional<SettingsPage> page)
{
    // The window reads the sleep timer and the statistics: it comes after the launch made them.
    if (!m_settingsWindow && makeSettingsWindow)
        m_settingsWindow = makeSettingsWindow();
    const bool otherPage = page && page != m_settingsModel.page();
    if (page)
        m_settingsModel.setPage(page);
    m_settingsModel.presence()->refresh();
    if (m_playerHiddenWithApp)
        showPanel();
    if (!m_settingsWindow)
        return;
    // A window made ahead holds the page it was made on: another page is made in
    // slices while the window stays hidden, with the items it makes later (the Stats
    // page's body), its first frame is drawn unseen, and only then does the window
    // show, so that making the page, drawing it and mapping the window are stretches
    // of their own (shown at once, every slice of the page's later items came with a
    // frame of the window).
    if (otherPage && !m_settingsWindow->shown() && m_settingsWindow->viewReady()) {
        QPointer<SettingsWindow> window(m_settingsWindow.get());
        m_settingsWindow->scene().pages()->whenSettled([window] {
            if (window)
                window->showInFrontWhenDrawn();
        });
        return;
    }
    m_settingsWindow->showInFront();
}

void WindowController::prepareSettings(std::function<void()> whenReady)
{
    if (!m_settingsWindow && makeSettingsWindow && !m_settingsEngineAhead) {
        // Its view's engine in a turn of its own, then the window: made together they
        // took a turn of 16-22 ms.
        m_settingsEngineAhead = true;
        QmlModules::makeEngineAhead();
        Scheduler::shared().after(ViewIncubation::pauseSeconds, this, [this, whenReady = std::move(whenReady)] {
            prepareSettings(whenReady);
        });
        return;
    }
    if (!m_settingsWindow && makeSettingsWindow)
        m_settingsWindow = makeSettingsWindow();
    if (!m_settingsWindow) {
        if (whenReady)
            whenReady();
        return;
    }
    m_settingsWindow->prepare(std::move(whenReady));
}

bool WindowController::settingsReady() const
{
    return m_settingsWindow && m_settingsWindow->viewReady();
}

bool WindowController::settingsShown() const
{
    return m_settingsWindow && m_settingsWindow->shown();
}

void WindowController::openColorPicker(PickerTarget target)
{
    if (m_pickerWindow) {
        // A picker still showing gives back what it changed.
        if (m_pickerWindow->isVisible() && m_pickerModel)
            m_pickerModel->cancel();
        m_pickerWindow->orderOut();
        m_pickerWindow.release()->deleteLater();
    }
    auto panel = std::make_unique<FloatingPanel>();
    // Unlike the player, the picker takes the keys when it opens (Esc, Return).
    panel->setProperty("_q_showWithoutActivating", false);
    QmlModules::addImportPath(*panel->engine());
    // The panel owns them: the view goes first, then they.
    auto* model = new PickerModel(target, Appearance::shared(), &makeScreenColorSampler, panel.get());
    QPointer<FloatingPanel> weakPanel(panel.get());
    auto* presenter = new ColorPickerPresenter(
        *model,
        [weakPanel] {
            if (weakPanel)
                weakPanel->orderOut();
        },
        Appearance::shared(), SystemVersion::hasLiquidGlass(), ColorPickerPresenter::defaultField, panel.get());
    // Closing the panel ends a running sampler; once a sampler ends, the keys come
    // back to the picker (the sampler's own window had them).
    connect(panel.get(), &QWindow::visibleChanged, model, [model](bool visible) {
        if (!visible)
            model->stopSampling();
    });
    connect(model, &PickerModel::samplingChanged, panel.get(), [model, weakPanel] {
        if (weakPanel && !model->sampling() && weakPanel->isVisible())
            weakPanel->requestActivate();
    });
    panel->setInitialProperties({{QStringLiteral("picker"), QVariant::fromValue(presenter)}});
    panel->setSource(QmlModules::view(QStringLiteral("ColorPickerView")));
    const QSizeF size = panel->fittingSize();
    const QScreen* screen = m_panel && m_panel->screen() ? m_panel->screen() : QGuiApplication::primaryScreen();
    const QPointF centre = screen ? QRectF(screen->availableGeometry()).center() : QPointF(size.width(), size.height());
    panel->setFrame(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
    m_pickerModel = model;
    m_pickerWindow = std::move(panel);
    showPanel();
    m_pickerWindow->orderFront();
    // The window manager may refuse.
    m_pickerWindow->requestActivate();
}

bool WindowController::isFullScreenOpen() const
{
    return m_fullScreen && m_fullScreen->isOpen();
}

void WindowController::toggleFullScreen(bool editWidgets)
{
    if (!m_fullScreen)
        return;
    const QScreen* screen = m_panel ? m_panel->screen() : nullptr;
    m_fullScreen->toggle(screen ? std::optional<QString>(screen->name()) : std::nullopt, editWidgets);
}

void WindowController::openFullScreenFromSettings(bool editWidgets)
{
    if (m_panel)
        openFullScreen(m_panel->screen(), false, editWidgets);
}

void WindowController::openFullScreen(QScreen* screen, bool automatic, bool editWidgets)
{
    if (m_fullScreen)
        m_fullScreen->open(screen ? std::optional<QString>(screen->name()) : std::nullopt, automatic, editWidgets);
}
