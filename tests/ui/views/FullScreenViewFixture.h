#pragma once

#include "PlayerViewFixture.h"

#include "presenters/fullscreen/FakeIdleDesktop.h"
#include "presenters/fullscreen/FullScreenController.h"
#include "presenters/fullscreen/FullScreenScene.h"
#include "sleep/SleepAlarm.h"
#include "stats/ListeningStats.h"
#include "ui/windows/FullScreenWindow.h"
#include "ui/views/QmlModules.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

// A keep-awake that only remembers whether it is held.
class HeldAwake final : public SleepInhibitor {
public:
    void begin(const QString&) override { m_held = true; }
    void end() override { m_held = false; }
    bool held() const override { return m_held; }
    bool available() const override { return true; }

private:
    bool m_held = false;
};

// Full screen over a controller and scene of its own, on the player's stations; its
// windows come from `windows`, or the view alone from `loadFullScreenView`. Any QML
// warning fails (the player's fixture).
class FullScreenViewFixture : public PlayerViewFixture {
protected:
    FullScreenViewFixture()
    {
        Radio& r = startStations();
        sleepAlarm = std::make_unique<SleepAlarm>(r);
        stats = std::make_unique<ListeningStats>(r, environment.dataHome() + QStringLiteral("/Stats"));
        controller = std::make_unique<FullScreenController>(
            r, *sleepAlarm, *stats, musicVolume,
            FullScreenController::Services{windows, settings, desktop, std::make_unique<HeldAwake>()});
        fullScreenScene = std::make_unique<FullScreenScene>(*controller);
        windows.setScene(fullScreenScene.get());
    }
    ~FullScreenViewFixture() override
    {
        closePlayer();
        controller.reset();
        stats.reset();
        sleepAlarm.reset();
    }

    // The full-screen view alone in a window of `size`, drawn once.
    void loadFullScreenView(QSize size)
    {
        view = std::make_unique<QQuickView>();
        QmlModules::addImportPath(*view->engine());
        view->setInitialProperties({{QStringLiteral("scene"), QVariant::fromValue(fullScreenScene.get())}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setSource(QmlModules::view(QStringLiteral("FullScreenView")));
        // The view alone stands for full screen open: its tiles follow the radio at once.
        fullScreenScene->dial()->setShown(true);
        ASSERT_EQ(view->status(), QQuickView::Ready);
        view->resize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        render();
    }
    double k() const { return view->rootObject()->property("k").toDouble(); }

    FakeIdleDesktop desktop;
    MusicVolume musicVolume{bridge};
    FullScreenSettings settings{environment.defaults(), desktop};
    std::unique_ptr<SleepAlarm> sleepAlarm;
    std::unique_ptr<ListeningStats> stats;
    std::unique_ptr<FullScreenController> controller;
    std::unique_ptr<FullScreenScene> fullScreenScene;
    // Its view reads the scene: it goes first.
    FullScreenWindows windows;
};
