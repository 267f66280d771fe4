// A view made ahead of its window: in slices on the shared clock, finished at once
// by a showing from wherever it stands, and made once either way.

#include "ui/views/ViewIncubation.h"

#include "platform/time/VirtualTime.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace view_incubation_test {

// Counts the views made: each root's completion adds one.
class MadeCount : public QObject {
    Q_OBJECT
    Q_PROPERTY(int made MEMBER made)

public:
    int made = 0;
};

// Public: the table's steps reach the clock and the waits through the test.
class ViewIncubationTest : public ::testing::Test {
public:
    ViewIncubationTest()
    {
        time.install();
        // Enough objects that making them takes many slices.
        writeView(QStringLiteral("Counted.qml"), R"(import QtQuick
Item {
    required property QtObject counter
    property string label: "none"
    Repeater { model: 2000; Item { width: index } }
    Component.onCompleted: counter.made = counter.made + 1
}
)");
        writeView(QStringLiteral("Broken.qml"), "import QtQuick\nItem { width: }\n");
        writeView(QStringLiteral("Later.qml"), R"(import QtQuick
Item {
    Loader {
        objectName: "later"
        asynchronous: true
        sourceComponent: Component { Item { Repeater { model: 2000; Item {} } } }
    }
}
)");
    }

    void writeView(const QString& name, const char* text)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(folder.filePath(name)); }

    // The loader thread's compile comes back through the event loop.
    bool waitForCompile(const ViewIncubation& incubation)
    {
        return QTest::qWaitFor([&] { return incubation.component() && !incubation.component()->isLoading(); }, 20000);
    }
    // Slices run as the clock moves; a generous bound, never a fixed wait.
    void sliceUntilReady(const ViewIncubation& incubation)
    {
        for (int slice = 0; slice < 100000 && !incubation.ready(); ++slice)
            time.advance(ViewIncubation::pauseSeconds);
    }

    VirtualTime time;
    QTemporaryDir folder;
    QQmlEngine engine;
    MadeCount counter;
};

TEST_F(ViewIncubationTest, AShowingFinishesTheViewFromWhereverItStandsAndItIsMadeOnce)
{
    struct Case {
        const char* when;
        std::function<void(ViewIncubationTest&, ViewIncubation&)> before;
        // Whether the view is made before the showing; unknown after a slice, which
        // may have been enough on a fast machine.
        std::optional<bool> readyBeforeFinish;
    };
    const Case cases[] = {
        {"never started", [](ViewIncubationTest&, ViewIncubation&) {}, false},
        {"still compiling", [](ViewIncubationTest&, ViewIncubation& view) { view.start(); }, false},
        {"compiled, no slice yet",
         [](ViewIncubationTest& test, ViewIncubation& view) {
             view.start();
             ASSERT_TRUE(test.waitForCompile(view));
         },
         false},
        {"one slice in",
         [](ViewIncubationTest& test, ViewIncubation& view) {
             view.start();
             ASSERT_TRUE(test.waitForCompile(view));
             test.time.advance(ViewIncubation::pauseSeconds);
         },
         std::nullopt},
        {"made in slices",
         [](ViewIncubationTest& test, ViewIncubation& view) {
             view.start();
             ASSERT_TRUE(test.waitForCompile(view));
             test.sliceUntilReady(view);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        counter.made = 0;
        // An engine of its own: nothing compiled before.
        QQmlEngine engine;
        QObject owner;
        ViewIncubation view(engine, url(QStringLiteral("Counted.qml")),
                            {{QStringLiteral("counter"), QVariant::fromValue(&counter)},
                             {QStringLiteral("label"), QStringLiteral("given")}},
                            &owner);
        QList<QObject*> told;
        view.onReady = [&](QObject* root) { told << root; };
        int thenRuns = 0;
        view.whenReady([&] { ++thenRuns; });
        c.before(*this, view);
        if (c.readyBeforeFinish) {
            EXPECT_EQ(view.ready(), *c.readyBeforeFinish);
            EXPECT_EQ(counter.made, *c.readyBeforeFinish ? 1 : 0);
        }

        QObject* root = view.finish();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->property("label").toString(), QStringLiteral("given"));
        auto* item = qobject_cast<QQuickItem*>(root);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->childItems().size(), 2001) << "every item made, the repeater's too";
        // Finishing again, a later slice or a second start makes nothing more.
        view.start();
        EXPECT_EQ(view.finish(), root);
        time.advance(1);
        EXPECT_EQ(counter.made, 1);
        EXPECT_EQ(told, QList<QObject*>{root});
        EXPECT_EQ(thenRuns, 1);
        // Asked after it is made, it runs at once.
        view.whenReady([&] { ++thenRuns; });
        EXPECT_EQ(thenRuns, 2);
        EXPECT_EQ(view.component()->parent(), &owner);
        delete root;
    }
}

TEST_F(ViewIncubationTest, SlicesLeaveTheMainThreadBetweenThemAndABrokenViewIsReadyWithNoRoot)
{
    QObject owner;
    ViewIncubation view(engine, url(QStringLiteral("Counted.qml")),
                        {{QStringLiteral("counter"), QVariant::fromValue(&counter)}}, &owner);
    view.start();
    ASSERT_TRUE(waitForCompile(view));
    // Nothing is made until the clock gives the first slice its turn.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(view.ready());
    EXPECT_EQ(counter.made, 0);
    sliceUntilReady(view);
    ASSERT_TRUE(view.ready());
    EXPECT_EQ(counter.made, 1);
    delete view.finish();

    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        warnings << text;
    });
    ViewIncubation broken(engine, url(QStringLiteral("Broken.qml")), {}, &owner);
    bool told = false;
    broken.onReady = [&](QObject* root) {
        told = true;
        EXPECT_EQ(root, nullptr);
    };
    broken.start();
    EXPECT_EQ(broken.finish(), nullptr);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(told);
    EXPECT_TRUE(broken.ready());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Broken.qml"))) << warnings[0].toStdString();
}

TEST_F(ViewIncubationTest, AViewFinishedWithoutStartingMakesItsLaterItemsOnTheClocksSlicesToo)
{
    QObject owner;
    ViewIncubation view(engine, url(QStringLiteral("Later.qml")), {}, &owner);
    std::unique_ptr<QObject> root(view.finish());
    ASSERT_TRUE(root);
    QObject* later = root->findChild<QObject*>(QStringLiteral("later"));
    ASSERT_TRUE(later);
    constexpr int loading = 2, ready = 1;  // Loader.Loading, Loader.Ready
    // Not made at once in the finishing turn, nor by events alone: the clock gives each slice its turn.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(later->property("status").toInt(), loading);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        time.advance(ViewIncubation::pauseSeconds);
        return later->property("status").toInt() == ready;
    }, 60000));
}

TEST_F(ViewIncubationTest, WhenIdleWaitsForTheItemsMadeLaterAndRunsAtOnceWithNothingInTheMaking)
{
    QObject owner;
    ViewIncubation view(engine, url(QStringLiteral("Later.qml")), {}, &owner);
    int idleBeforeStart = 0;
    view.whenIdle([&] { ++idleBeforeStart; });
    EXPECT_EQ(idleBeforeStart, 1) << "nothing is in the making before the view starts";

    std::unique_ptr<QObject> root(view.finish());
    ASSERT_TRUE(root);
    QObject* later = root->findChild<QObject*>(QStringLiteral("later"));
    ASSERT_TRUE(later);
    constexpr int ready = 1;  // Loader.Ready
    int idle = 0;
    bool laterReadyFirst = true;
    view.whenIdle([&] {
        ++idle;
        laterReadyFirst = later->property("status").toInt() == ready;
    });
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(idle, 0) << "the loader's item is still in the making";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        time.advance(ViewIncubation::pauseSeconds);
        return idle > 0;
    }, 60000));
    EXPECT_TRUE(laterReadyFirst);
    for (int turn = 0; turn < 10; ++turn)
        time.advance(ViewIncubation::pauseSeconds);
    EXPECT_EQ(idle, 1) << "told once";

    int idleAfter = 0;
    view.whenIdle([&] { ++idleAfter; });
    EXPECT_EQ(idleAfter, 1);
}

} // namespace view_incubation_test

#include "ViewIncubationTest.moc"
