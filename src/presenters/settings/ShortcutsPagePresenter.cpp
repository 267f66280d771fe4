/*
 * Presents the Launcher & Commands page: example rows that pair an action's symbol and title with
 * a shell command line, and a footnote naming a sample station. The sample is the first real
 * station of the station list; examples() finds each example's action among the app shortcuts by
 * symbol, puts that station in place of the station token and quotes the words with shellCommand.
 */
#include "ShortcutsPagePresenter.h"

#include "intents/MivaroShortcuts.h"
#include "radio/Lineup.h"
#include "radio/StationList.h"

#include <QVariantMap>

#include <algorithm>

ShortcutsPagePresenter::ShortcutsPagePresenter(const Lineup& lineup, const StationList& stationList, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_stationList(stationList)
{
    // Every NOTIFY changed property is read again when the lineup's stations change, so the sample
    // name in the rows and footnote can follow.
    connect(&m_lineup, &Lineup::stationsChanged, this, &ShortcutsPagePresenter::changed);
}

QString ShortcutsPagePresenter::sampleStation() const
{
    const QList<Station> stations = m_stationList.realStations();
    // With no real stations a fixed name still gives the examples and footnote something to show.
    return stations.isEmpty() ? QStringLiteral("Sunday Soul") : stations.first().name;
}

QList<ShortcutsPagePresenter::Example> ShortcutsPagePresenter::exampleList() const
{
    return {
        {QStringLiteral("radio"), QStringLiteral("Tune to ") + sampleStation()},
        {QStringLiteral("play.fill"), QStringLiteral("Play the radio")},
        {QStringLiteral("stop.fill"), QStringLiteral("Stop the radio")},
        {QStringLiteral("forward.fill"), QStringLiteral("Next station")},
        {QStringLiteral("die.face.5"), QStringLiteral("A random station")},
        {QStringLiteral("moon.zzz"), QStringLiteral("Start the sleep timer (30 minutes)")},
    };
}

QVariantList ShortcutsPagePresenter::examples() const
{
    const QString station = sampleStation();
    QVariantList rows;
    const QList<Example> list = exampleList();
    const QList<AppShortcut> shortcuts = MivaroShortcuts::appShortcuts();
    for (const Example& example : list) {
        // The command of the action with the example's symbol, the sample station in its place.
        QString command;
        const auto shortcut = std::find_if(shortcuts.begin(), shortcuts.end(),
                                           [&](const AppShortcut& s) { return s.symbol == example.symbol; });
        // An example whose symbol matches no shortcut keeps an empty command.
        if (shortcut != shortcuts.end()) {
            // Splitting before the token is replaced keeps a station name with spaces, such as
            // Sunday Soul, inside one argument.
            QStringList arguments = shortcut->command.split(u' ', Qt::SkipEmptyParts);
            arguments.replaceInStrings(MivaroShortcuts::stationToken, station);
            command = shellCommand(arguments);
        }
        rows.append(QVariantMap{{QStringLiteral("symbol"), example.symbol},
                                {QStringLiteral("title"), example.title},
                                {QStringLiteral("command"), command}});
    }
    return rows;
}

QString ShortcutsPagePresenter::footnote() const
{
    return QStringLiteral("A command can have a key of its own: add it as a custom shortcut in the desktop's "
                          "keyboard settings. Any of your stations works where the example says ")
        + sampleStation() + u'.';
}

QString ShortcutsPagePresenter::shellCommand(const QStringList& arguments)
{
    QStringList words;
    for (const QString& argument : arguments) {
        // Only ASCII letters and digits and - _ . / pass bare; an empty argument or any other
        // character, accented letters included, gets quoted, so an empty word survives as '' and
        // Tom's becomes 'Tom'\''s'.
        const bool plain = !argument.isEmpty() && std::all_of(argument.begin(), argument.end(), [](QChar c) {
            return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' || c == u'.' || c == u'/';
        });
        // Inside single quotes the shell takes everything as written but the
        // quote itself, which closes, is escaped and opens again.
        words.append(plain ? argument : u'\'' + QString(argument).replace(u'\'', QStringLiteral("'\\''")) + u'\'');
    }
    return words.join(u' ');
}
