// The launcher's entry: each action runs the mivaroctl command of its action, which
// starts Mivaro when it isn't running.

#include "intents/ctl/MivaroCtl.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTextStream>

#include <gtest/gtest.h>

namespace desktop_entry_test {

// The entry's groups, each its keys and values.
QMap<QString, QMap<QString, QString>> readEntry(const QString& path)
{
    QMap<QString, QMap<QString, QString>> groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QTextStream in(&file);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            group = line.mid(1, line.size() - 2);
        else if (const qsizetype equals = line.indexOf(QLatin1Char('=')); equals > 0 && !line.startsWith(QLatin1Char('#')))
            groups[group][line.left(equals)] = line.mid(equals + 1);
    }
    return groups;
}

TEST(DesktopEntryTest, EachActionRunsItsMivaroctlCommand)
{
    const auto entry = readEntry(checkoutPath(QStringLiteral("data/com.tolvanhurst.mivaro.desktop")));
    ASSERT_TRUE(entry.contains(QStringLiteral("Desktop Entry")));
    const auto& main = entry[QStringLiteral("Desktop Entry")];
    EXPECT_EQ(main.value(QStringLiteral("Exec")).toStdString(), "mivaro");
    EXPECT_EQ(main.value(QStringLiteral("Icon")).toStdString(), "mivaro");
    // The window's class as Qt names it after the application ("Mivaro").
    EXPECT_EQ(main.value(QStringLiteral("StartupWMClass")).toStdString(), "Mivaro");
    EXPECT_EQ(main.value(QStringLiteral("Actions")).toStdString(), "Play;Stop;RandomStation;Settings;");

    using Kind = MivaroCtl::Command::Kind;
    const struct {
        const char* action;
        const char* name;
        Kind kind;
    } actions[] = {
        {"Play", "Play", Kind::Play},
        {"Stop", "Stop", Kind::Stop},
        {"RandomStation", "Random Station", Kind::Random},
        {"Settings", "Settings", Kind::Settings},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.action);
        const auto& group = entry[QStringLiteral("Desktop Action ") + QLatin1String(a.action)];
        EXPECT_EQ(group.value(QStringLiteral("Name")).toStdString(), a.name);
        const QStringList exec = QProcess::splitCommand(group.value(QStringLiteral("Exec")));
        ASSERT_FALSE(exec.isEmpty());
        EXPECT_EQ(exec.front().toStdString(), "mivaroctl");
        const auto command = MivaroCtl::parse(exec.mid(1));
        ASSERT_TRUE(std::holds_alternative<MivaroCtl::Command>(command));
        EXPECT_EQ(std::get<MivaroCtl::Command>(command).kind, a.kind);
    }
}

} // namespace desktop_entry_test
