/*
 * Checks the plugin-registry helper against fixed cases. It covers where the registry file and
 * plugin folders are taken from a given environment, when a refresh is judged needed from file and
 * folder times, and how run reports the end of a child program. The places test builds a fresh
 * environment for each case, so nothing from the process running the test is read. The refresh
 * fixture plants a small plugin tree and sets every time back before each case, so one case's
 * changed time cannot carry into the next. The run tests start real programs under /bin and look
 * in /proc for the child's descriptors.
 */
#include "platform/sound/PluginRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace plugin_registry_test {

using namespace std::chrono_literals;
using PluginRegistry::Outcome;

// Returns the kernel's machine name, which the expected registry file names embed between
// "registry." and ".bin".
QString machine()
{
    utsname name{};
    ::uname(&name);
    return QString::fromLatin1(name.machine);
}

// The registry and the folders GStreamer scans, from the variables it reads, the
// newer name of each pair first.
TEST(PluginRegistryPlaces, AreReadFromTheEnvironmentAsGStreamerReadsIt)
{
    // Expected defaults when only HOME is set: the cache and data folders under /home/u.
    const QString homeCache = QStringLiteral("/home/u/.cache/gstreamer-1.0/registry.") + machine() + QStringLiteral(".bin");
    const QString homePlugins = QStringLiteral("/home/u/.local/share/gstreamer-1.0/plugins");
    // Marks the installation's own plugin folder, whose path differs per machine; the loop writes
    // this marker over the real last folder once it has checked that folder is absolute.
    const QString system = QStringLiteral("<system>");
    struct Case {
        const char* name;
        QList<std::pair<const char*, const char*>> variables;
        QString registry;
        QStringList folders;
        // Whether the registry may be rewritten; among these cases only GST_REGISTRY_UPDATE=no
        // turns it off.
        bool updates = true;
    };
    // Read the cases this way: "/a::/b" in GST_PLUGIN_PATH gives /a and /b ahead of the home
    // folder, with the empty item between the colons dropped. A set GST_PLUGIN_SYSTEM_PATH
    // replaces both defaults, and when set but empty it leaves no folder at all. A _1_0 name, when
    // present, is taken instead of its older name rather than added to it.
    const Case cases[] = {
        {"home", {}, homeCache, {homePlugins, system}},
        {"xdg folders",
         {{"XDG_CACHE_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}},
         QStringLiteral("/c/gstreamer-1.0/registry.") + machine() + QStringLiteral(".bin"),
         {QStringLiteral("/d/gstreamer-1.0/plugins"), system}},
        {"empty xdg folders are not set", {{"XDG_CACHE_HOME", ""}, {"XDG_DATA_HOME", ""}}, homeCache, {homePlugins, system}},
        {"relative xdg folders are not set", {{"XDG_CACHE_HOME", "c"}, {"XDG_DATA_HOME", "./d"}}, homeCache, {homePlugins, system}},
        {"older registry name", {{"GST_REGISTRY", "/old.bin"}}, QStringLiteral("/old.bin"), {homePlugins, system}},
        {"newer registry name first",
         {{"GST_REGISTRY", "/old.bin"}, {"GST_REGISTRY_1_0", "/new.bin"}},
         QStringLiteral("/new.bin"),
         {homePlugins, system}},
        {"plugin path before the system's",
         {{"GST_PLUGIN_PATH", "/a::/b"}},
         homeCache,
         {QStringLiteral("/a"), QStringLiteral("/b"), homePlugins, system}},
        {"newer plugin path first",
         {{"GST_PLUGIN_PATH", "/a"}, {"GST_PLUGIN_PATH_1_0", "/n"}},
         homeCache,
         {QStringLiteral("/n"), homePlugins, system}},
        {"system path instead of the defaults", {{"GST_PLUGIN_SYSTEM_PATH", "/s:/t"}}, homeCache, {QStringLiteral("/s"), QStringLiteral("/t")}},
        {"newer system path first",
         {{"GST_PLUGIN_SYSTEM_PATH", "/s"}, {"GST_PLUGIN_SYSTEM_PATH_1_0", "/n"}},
         homeCache,
         {QStringLiteral("/n")}},
        {"an empty system path scans nothing", {{"GST_PLUGIN_SYSTEM_PATH", ""}}, homeCache, {}},
        {"no updates", {{"GST_REGISTRY_UPDATE", "no"}}, homeCache, {homePlugins, system}, false},
        {"updates", {{"GST_REGISTRY_UPDATE", "yes"}}, homeCache, {homePlugins, system}, true},
    };
    for (const Case& c : cases) {
        // Starts empty and holds only HOME and the case's variables.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/u"));
        for (const auto& [name, value] : c.variables)
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        PluginRegistry::Places places = PluginRegistry::places(environment);
        // The system's own folder is where this GStreamer was installed.
        if (!c.folders.isEmpty() && c.folders.last() == system) {
            ASSERT_FALSE(places.pluginFolders.isEmpty()) << c.name;
            EXPECT_TRUE(QDir(places.pluginFolders.last()).isAbsolute()) << c.name;
            // Once the real path is checked, overwriting it lets the whole list be compared in one
            // expectation.
            places.pluginFolders.last() = system;
        }
        EXPECT_EQ(places.registry, c.registry) << c.name;
        EXPECT_EQ(places.pluginFolders, c.folders) << c.name;
        EXPECT_EQ(places.updates, c.updates) << c.name;
    }
}

// A plugin tree made now, and a registry whose time is set: what counts as changed
// since the registry was written.
class PluginRegistryRefresh : public ::testing::Test {
protected:
    // Removed with its contents when the fixture ends, so planted files and the registry do not
    // outlive a test.
    QTemporaryDir root;
    QString plugins = root.filePath(QStringLiteral("plugins"));
    // The registry file lies beside the plugins folder, which is the only one scanned; updates
    // keep their default, which the tests below expect to be on.
    PluginRegistry::Places places{root.filePath(QStringLiteral("registry.bin")), {plugins}};
    // The registry's time: an hour from now, later than every change made by the test.
    time_t written = ::time(nullptr) + 3600;

    // Plants the files first, which makes their folders, then the registry, and only then sets all
    // times, since creating an entry inside a folder changes that folder's time again.
    void SetUp() override
    {
        for (const char* file : plantedFiles)
            make(plugins + QLatin1Char('/') + QString::fromLatin1(file));
        make(places.registry);
        reset();
    }

    // Every time back: the registry's, and earlier ones for the plugins and folders.
    void reset() const
    {
        // Called before every case in the loops, so a time pushed past the registry's by one case
        // is set back for the next.
        setTime(places.registry, written);
        for (const char* each : plantedFiles)
            setTime(plugins + QLatin1Char('/') + QString::fromLatin1(each), written - 10);
        // The empty name is the plugins folder itself; folder times are set too, because adding or
        // removing an entry changes them.
        for (const char* folder : {"", "/deep", "/deep/deeper"})
            setTime(plugins + QString::fromLatin1(folder), written - 10);
    }

    // notes.txt sits among the plugins as the file the tests call not a plugin; the others lie
    // one, two and three levels down.
    static constexpr const char* plantedFiles[] = {"libgstone.so", "notes.txt", "deep/libgsttwo.so",
                                                   "deep/deeper/libgstthree.so"};

    // Creates an empty file and any missing parent folders, and the QFile closes on return; a
    // failed open ends only this helper, since an ASSERT in a void function just returns.
    static void make(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }

    // Sets access and modification times to the same whole second; utimensat cannot set the change
    // time, which becomes the real now.
    static void setTime(const QString& path, time_t seconds)
    {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << qPrintable(path);
    }
};

TEST_F(PluginRegistryRefresh, IsNeededOnlyWhenAPluginOrItsFolderChangedSinceTheRegistry)
{
    struct Case {
        const char* name;
        const char* changed;  // under the plugins' folder, its time set after the registry's
        bool needed;
    };
    // A folder counts as changed by its own time even when none of its files did, as for "deep";
    // notes.txt changed after the registry still needs no refresh.
    const Case cases[] = {
        {"nothing changed", nullptr, false},
        {"a plugin", "libgstone.so", true},
        {"a plugin two folders down", "deep/deeper/libgstthree.so", true},
        {"a folder whose entries changed", "deep", true},
        {"not a plugin", "notes.txt", false},
    };
    for (const Case& c : cases) {
        reset();
        // One second past the registry's time is enough to count as later.
        if (c.changed)
            setTime(plugins + QLatin1Char('/') + QString::fromLatin1(c.changed), written + 1);
        EXPECT_EQ(PluginRegistry::needsRefresh(places), c.needed) << c.name;
    }
}

TEST_F(PluginRegistryRefresh, IsNeededWithoutARegistryUnlessUpdatesAreOff)
{
    // With no registry file a refresh is needed, unless updates are off, in which case it is not
    // needed even then.
    ASSERT_TRUE(QFile::remove(places.registry));
    EXPECT_TRUE(PluginRegistry::needsRefresh(places));
    places.updates = false;
    EXPECT_FALSE(PluginRegistry::needsRefresh(places));
}

TEST_F(PluginRegistryRefresh, CountsAPluginInstalledSinceWithAnOlderFileTime)
{
    // A package manager keeps a file's own time from the package: only its entry's
    // change time (now) tells that it came after the registry (an hour ago).
    setTime(places.registry, written - 7200);
    // Every entry on the path to the plugin gets a modification time three days before the
    // registry's, and the registry is put two hours back, to an hour ago; only the change times,
    // set to now by these very calls, are newer than the registry.
    for (const QString& each : {QStringLiteral("/deep/deeper/libgstthree.so"), QStringLiteral("/deep/deeper"),
                                QStringLiteral("/deep"), QString()})
        setTime(plugins + each, written - 3 * 86400);
    EXPECT_TRUE(PluginRegistry::needsRefresh(places));
}

TEST_F(PluginRegistryRefresh, IsNotNeededForFoldersThatAreNotThere)
{
    // A missing folder and a path under a regular file, which cannot be a folder; neither one is a
    // reason for a refresh.
    places.pluginFolders = {root.filePath(QStringLiteral("none")), root.filePath(QStringLiteral("registry.bin/x"))};
    EXPECT_FALSE(PluginRegistry::needsRefresh(places));
}

// The child: how it ended, told apart; whatever it does, the caller goes on.
TEST(PluginRegistryRun, TellsHowTheChildEnded)
{
    struct Case {
        QByteArray program;
        QList<QByteArray> arguments;
        std::chrono::milliseconds limit;
        Outcome outcome;
    };
    // Exit status 0 gives Refreshed, and a non-zero status gives Failed, as does death by a
    // signal; a program that cannot be executed gives NotStarted.
    const Case cases[] = {
        {"/bin/true", {}, 60s, Outcome::Refreshed},
        {"/bin/false", {}, 60s, Outcome::Failed},
        {"/bin/sh", {"-c", "kill -9 $$"}, 60s, Outcome::Failed},
        {"/nonexistent/program", {}, 60s, Outcome::NotStarted},
        // Given up long before it ends, however busy the machine: killed, not waited for.
        {"/bin/sleep", {"600"}, 50ms, Outcome::TimedOut},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PluginRegistry::run(c.program, c.arguments, c.limit), c.outcome) << c.program.constData();
}

TEST(PluginRegistryRun, TheChildHasTheEnvironmentUnchangedAndNoOtherDescriptorOfOurs)
{
    // The space and colon in the value show that it reaches the child exactly as set.
    qputenv("PLUGIN_REGISTRY_TEST_MARK", "a b:c");
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);  // inherited by a fork-and-exec: no close-on-exec
    // The script exits 0 only if the mark has its exact value and neither pipe descriptor number
    // exists in the child, so Refreshed means both conditions held.
    const QByteArray script = "test \"$PLUGIN_REGISTRY_TEST_MARK\" = 'a b:c' && test ! -e /proc/self/fd/"
        + QByteArray::number(pipeEnds[0]) + " && test ! -e /proc/self/fd/" + QByteArray::number(pipeEnds[1]);
    EXPECT_EQ(PluginRegistry::run("/bin/sh", {"-c", script}, 60s), Outcome::Refreshed);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // Removed again so later tests in the process do not see it.
    qunsetenv("PLUGIN_REGISTRY_TEST_MARK");
}

} // namespace plugin_registry_test
