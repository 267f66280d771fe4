#include "ShortcutsPagePresenter.h"

#include "radio/Radio.h"

#include <QVariantMap>

#include <algorithm>

ShortcutsPagePresenter::ShortcutsPagePresenter(Radio& radio, QObject* parent)
    : QObject(parent)
    , m_radio(radio)
{
    connect(&radio, &Radio::stationsChanged, this, &ShortcutsPagePresenter::changed);
}

QString ShortcutsPagePresenter::sampleStation() const
{
    const QList<Station> stations = m_radio.realStations();
    return stations.isEmpty() ? QStringLiteral("Sunday Soul") : stations.first().name;
}

QList<ShortcutsPagePresenter::Example> ShortcutsPagePresenter::exampleList() const
{
    return {
        {QStringLiteral("radio"), QStringLiteral("Tune Mivaro to ") + sampleStation()},
        {QStringLiteral("play.fill"), QStringLiteral("Play Mivaro")},
        {QStringLiteral("stop.fill"), QStringLiteral("Stop Mivaro")},
        {QStringLiteral("forward.fill"), QStringLiteral("Next station on Mivaro")},
        {QStringLiteral("die.face.5"), QStringLiteral("Random station on Mivaro")},
        {QStringLiteral("moon.zzz"), QStringLiteral("Start the Mivaro sleep timer")},
    };
}

QVariantList ShortcutsPagePresenter::examples() const
{
    const QString station = sampleStation();
    QVariantList rows;
    const QList<Example> list = exampleList();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QString command;
        if (i < m_commands.size()) {
            QStringList arguments{QStringLiteral("mivaroctl")};
            for (const QString& argument : m_commands[i])
                arguments.append(argument == stationPlaceholder ? station : argument);
            command = shellCommand(arguments);
        }
        rows.append(QVariantMap{{QStringLiteral("symbol"), list[i].symbol},
                                {QStringLiteral("title"), QString(u'“' + list[i].phrase + u'”')},
                                {QStringLiteral("command"), command}});
    }
    return rows;
}

QString ShortcutsPagePresenter::footnote() const
{
    return QStringLiteral("Siri needs Mivaro's name in the sentence. Any of your stations works where the example says ")
        + sampleStation() + u'.';
}

void ShortcutsPagePresenter::setCommands(const QList<QStringList>& commands)
{
    m_commands = commands;
    Q_EMIT changed();
}

QString ShortcutsPagePresenter::shellCommand(const QStringList& arguments)
{
    QStringList words;
    for (const QString& argument : arguments) {
        const bool plain = !argument.isEmpty() && std::all_of(argument.begin(), argument.end(), [](QChar c) {
            return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' || c == u'.' || c == u'/';
        });
        // Inside single quotes the shell takes everything as written but the
        // quote itself, which closes, is escaped and opens again.
        words.append(plain ? argument : u'\'' + QString(argument).replace(u'\'', QStringLiteral("'\\''")) + u'\'');
    }
    return words.join(u' ');
}
