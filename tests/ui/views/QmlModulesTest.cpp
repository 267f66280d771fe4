// A view compiled ahead on its engine's loader thread, while the caller goes on.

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

TEST(QmlModulesTest, WhatWaitsForAViewRunsOnceInTheEventLoopWhenItHasCompiledReadyOrNot)
{
    enum class View { Compiling, Compiled, Missing, None };
    struct Case {
        const char* name;
        View view;
        bool contextGoes;
        int runs;
    };
    const Case cases[] = {
        {"still compiling", View::Compiling, false, 1},
        {"compiled already", View::Compiled, false, 1},
        {"a view that is not there", View::Missing, false, 1},
        {"no view", View::None, false, 1},
        {"its context gone", View::Compiling, true, 0},
        {"its context gone, compiled already", View::Compiled, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQmlEngine engine;
        QPointer<QQmlComponent> view;
        if (c.view != View::None)
            view = QmlModules::compileAhead(engine, c.view == View::Missing ? QStringLiteral("NoSuchView")
                                                                             : QStringLiteral("PlayerView"));
        if (c.view == View::Compiled)
            ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isLoading(); }, 60000));
        auto context = std::make_unique<QObject>();
        int runs = 0;
        bool compiledWhenRun = true;
        QmlModules::whenCompiled(view, context.get(), [&] {
            ++runs;
            compiledWhenRun = !view || !view->isLoading();
        });
        // Never at once: the caller goes on to its own work first.
        EXPECT_EQ(runs, 0);
        if (c.contextGoes)
            context.reset();
        // Long enough for the view to compile on a busy machine; then one more turn.
        QTest::qWaitFor([&] { return runs > 0 || (view && !view->isLoading() && c.contextGoes); }, 60000);
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, c.runs);
        EXPECT_TRUE(compiledWhenRun);
        if (c.view == View::Missing && view)
            EXPECT_TRUE(view->isError());
    }
}
