/*
 * Sets up a private environment for a benchmark run: the XDG config and data folders point into a
 * temporary folder, an application object and a defaults store are created, and then the
 * registered benchmarks run.
 */
#include "BenchmarkMain.h"

#include "platform/files/Defaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <optional>

#include <benchmark/benchmark.h>

int runBenchmarks(int argc, char** argv, const std::function<std::shared_ptr<void>()>& setUp)
{
    benchmark::Initialize(&argc, argv);
    // Any argument left after Initialize has taken its own flags is unknown, so the run stops with
    // status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toLocal8Bit());
    // The defaults store wants an application object on its thread; a benchmark of
    // widgets makes its own QApplication first.
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    Defaults defaults(root.filePath(QStringLiteral("config/Mivaro")));
    // Declared before the fixture block, so it outlives both the fixture and the benchmarks.
    const SharedInstance<Defaults>::Scope defaultsInstalled(defaults);

    {
        // The fixture is released at the block's end, after Shutdown and before the defaults store
        // and temporary folder go.
        const std::shared_ptr<void> fixture = setUp ? setUp() : nullptr;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    return 0;
}
