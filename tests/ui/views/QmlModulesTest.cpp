// A view compiled ahead on its engine's loader thread, while the caller goes on;
// an engine made ahead for a window, taken once.

#include "ui/views/QmlModules.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

TEST(QmlModulesTest, AViewCompiledAheadReturnsWhileItCompilesAndBecomesReadyOnItsEngine)
{
    QPointer<QQmlComponent> ahead;
    {
        QQmlEngine engine;
        ahead = QmlModules::compileAhead(engine, QStringLiteral("PlayerView"));
        ASSERT_FALSE(ahead.isNull());
        EXPECT_EQ(ahead->parent(), &engine);
        // Compiling is the loader thread's: the caller was not kept waiting for it.
        EXPECT_TRUE(ahead->isLoading());
        // The modules are found on this engine (Qt 6.4 is told where they are).
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ahead->isLoading(); }, 60000));
        EXPECT_TRUE(ahead->isReady()) << qPrintable(ahead->errorString());
    }
    // It went with its engine.
    EXPECT_TRUE(ahead.isNull());
}

TEST(QmlModulesTest, AnEngineGoingWhileItsViewCompilesAheadEndsCleanly)
{
    // A second launch hands over and ends at once, its panel's view still compiling.
    for (int i = 0; i < 3; ++i) {
        QQmlEngine engine;
        QPointer<QQmlComponent> ahead = QmlModules::compileAhead(engine, QStringLiteral("PlayerView"));
        EXPECT_TRUE(ahead->isLoading());
    }
    // A view on a new engine is still made whole.
    QQmlEngine engine;
    QmlModules::addImportPath(engine);
    QQmlComponent view(&engine, QmlModules::view(QStringLiteral("PlayerView")));
    EXPECT_TRUE(view.isReady()) << qPrintable(view.errorString());
}

TEST(QmlModulesTest, AnEngineMadeAheadIsTakenOnceAndEveryEngineTakenFindsTheModules)
{
    QmlModules::makeEngineAhead();
    QPointer<QQmlEngine> ahead = QmlModules::takeEngine().release();
    ASSERT_FALSE(ahead.isNull());
    std::unique_ptr<QQmlEngine> first(ahead.data());
    EXPECT_EQ(first->parent(), nullptr) << "its taker's now, ended by it";
    // Made twice ahead before a taking: one engine waits, not two.
    QmlModules::makeEngineAhead();
    QPointer<QQmlEngine> second = QmlModules::takeEngine().release();
    QmlModules::makeEngineAhead();
    QmlModules::makeEngineAhead();
    std::unique_ptr<QQmlEngine> third = QmlModules::takeEngine();
    std::unique_ptr<QQmlEngine> fresh = QmlModules::takeEngine();
    std::unique_ptr<QQmlEngine> secondOwned(second.data());
    EXPECT_NE(second.data(), third.get());
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QQmlEngine*>(QString(), Qt::FindDirectChildrenOnly).size(), 0)
        << "none left waiting";
    for (QQmlEngine* engine : {first.get(), secondOwned.get(), third.get(), fresh.get()}) {
        QQmlComponent view(engine, QmlModules::view(QStringLiteral("FullScreenExitDot")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isLoading(); }, 60000));
        EXPECT_TRUE(view.isReady()) << qPrintable(view.errorString());
    }
}
