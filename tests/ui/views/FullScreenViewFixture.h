#pragma once

#include "PlayerViewFixture.h"

#include "presenters/fullscreen/FakeIdleDesktop.h"
#include "presenters/fullscreen/FullScreenController.h"
#include "presenters/fullscreen/FullScreenScene.h"
#include "sleep/SleepAlarm.h"
#include "stats/ListeningStats.h"
#include "ui/windows/FullScreenWindow.h"
#include "ui/views/QmlModules.h"
#include "ui/views/ViewIncubation.h"

#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <functional>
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
        incubation.reset();
        closePlayer();
        controller.reset();
        stats.reset();
        sleepAlarm.reset();
    }
    void TearDown() override
    {
        incubation.reset();
        PlayerViewFixture::TearDown();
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
    // The same made as the program makes it: incubated in slices on the virtual clock,
    // so the items the view makes later (a Repeater's, a Loader's) may come a turn
    // after the model that asks for them.
    void loadIncubatedFullScreenView(QSize size)
    {
        view = std::make_unique<QQuickView>();
        QmlModules::addImportPath(*view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        incubation = std::make_unique<ViewIncubation>(
            *view->engine(), QmlModules::view(QStringLiteral("FullScreenView")),
            QVariantMap{{QStringLiteral("scene"), QVariant::fromValue(fullScreenScene.get())}}, view.get());
        incubation->onReady = [this](QObject* root) {
            view->setContent(incubation->url(), incubation->component(), root);
        };
        incubation->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return runSlicesUntil([&] { return incubation->ready(); }); }, 60000))
            << "the view was not made in a minute";
        fullScreenScene->dial()->setShown(true);
        view->resize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_NO_FATAL_FAILURE(settleIncubation());
    }
    // Runs the incubation's slices until nothing is in the making, then draws.
    void settleIncubation()
    {
        QQmlIncubationController* slices = view->engine()->incubationController();
        ASSERT_TRUE(QTest::qWaitFor([&] { return runSlicesUntil([&] { return slices->incubatingObjectCount() == 0; }); },
                                    60000))
            << slices->incubatingObjectCount() << " objects still in the making after a minute";
        render();
    }
    // Up to a hundred of the incubation's slices, until `done`: a wait's turn runs
    // many, while the compiling on the engine's thread is waited for in real time.
    bool runSlicesUntil(const std::function<bool()>& done)
    {
        for (int slice = 0; slice < 100 && !done(); ++slice)
            time.advance(ViewIncubation::pauseSeconds);
        return done();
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
    // Goes before the view's engine.
    std::unique_ptr<ViewIncubation> incubation;
};
