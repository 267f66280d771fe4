// The launcher's entry: each action sends the control signal of its command,
// as the running program listens for it.

#include "ui/app/ControlNotifications.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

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

TEST(DesktopEntryTest, EachActionSendsItsCommandsSignal)
{
    const auto entry = readEntry(QStringLiteral(MIVARO_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.contains(QStringLiteral("Desktop Entry")));
    const auto& main = entry[QStringLiteral("Desktop Entry")];
    EXPECT_EQ(main.value(QStringLiteral("Exec")).toStdString(), "mivaro");
    EXPECT_EQ(main.value(QStringLiteral("Icon")).toStdString(), "mivaro");
    EXPECT_EQ(main.value(QStringLiteral("Actions")).toStdString(), "Play;Stop;RandomStation;Settings;");

    const struct {
        const char* action;
        const char* name;
        const char* command;
    } actions[] = {
        {"Play", "Play", "play"},
        {"Stop", "Stop", "stop"},
        {"RandomStation", "Random Station", "roll"},
        {"Settings", "Settings", "settings"},
    };
    for (const auto& a : actions) {
        const auto& group = entry[QStringLiteral("Desktop Action ") + QLatin1String(a.action)];
        EXPECT_EQ(group.value(QStringLiteral("Name")).toStdString(), a.name);
        const QStringList exec = QProcess::splitCommand(group.value(QStringLiteral("Exec")));
        const QStringList expected{QStringLiteral("dbus-send"), QStringLiteral("--session"),
                                   QStringLiteral("--type=signal"), ControlNotifications::objectPath,
                                   ControlNotifications::interfaceName + QLatin1Char('.') + QLatin1String(a.command)};
        EXPECT_EQ(exec.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        EXPECT_TRUE(ControlNotifications::commands().contains(QLatin1String(a.command))) << a.command;
    }
}

} // namespace
