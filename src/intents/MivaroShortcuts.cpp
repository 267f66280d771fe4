/*
 * Builds the fixed list of ready-made shortcuts and carries the notice that the station list
 * changed. Phrases are assembled by phrase, which swaps the exact pieces APP and STATION for their
 * tokens. updateAppShortcutParameters emits parametersChanged on the process-lived shared
 * instance, which IntentsService forwards to the bus.
 */
#include "MivaroShortcuts.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A phrase from its pieces: APP and STATION become their tokens.
QString phrase(std::initializer_list<QString> pieces)
{
    QString text;
    for (const QString& piece : pieces) {
        // Only whole pieces equal to "APP" or "STATION" are swapped: {"Play ", STATION, " on ",
        // APP} gives "Play ${STATION} on ${APP}", while a piece such as "APPS" stays as typed.
        if (piece == u"APP")
            text += MivaroShortcuts::appToken;
        else if (piece == u"STATION")
            text += MivaroShortcuts::stationToken;
        else
            text += piece;
    }
    return text;
}

// Defined after phrase and used only inside appShortcuts; phrase compares pieces by their text,
// not by these objects.
const QString APP = QStringLiteral("APP");
const QString STATION = QStringLiteral("STATION");

} // namespace

QList<AppShortcut> MivaroShortcuts::appShortcuts()
{
    // Each intent names a scriptable slot of IntentsService; only TuneStation's command needs a
    // station, so it ends with the station token.
    return {
        {QStringLiteral("TuneStation"),
         QStringLiteral("Tune to Station"),
         QStringLiteral("radio"),
         {phrase({u"Tune into "_s, STATION, u" on "_s, APP}), phrase({u"Tune into "_s, STATION, u" in "_s, APP}),
          phrase({u"Tune "_s, APP, u" into "_s, STATION}), phrase({u"Tune "_s, APP, u" to "_s, STATION}),
          phrase({u"Switch "_s, APP, u" to "_s, STATION}), phrase({u"Tune to "_s, STATION, u" on "_s, APP}),
          phrase({u"Tune to "_s, STATION, u" in "_s, APP}), phrase({u"Play "_s, STATION, u" on "_s, APP}),
          phrase({u"Play "_s, STATION, u" in "_s, APP}), phrase({u"Listen to "_s, STATION, u" on "_s, APP}),
          phrase({u"Put on "_s, STATION, u" in "_s, APP})},
         QStringLiteral("mivaroctl tune ") + stationToken},
        {QStringLiteral("Play"),
         QStringLiteral("Play the Radio"),
         QStringLiteral("play.fill"),
         {phrase({u"Play "_s, APP}), phrase({u"Turn on "_s, APP}), phrase({u"Start "_s, APP})},
         QStringLiteral("mivaroctl play")},
        {QStringLiteral("Stop"),
         QStringLiteral("Stop the Radio"),
         QStringLiteral("stop.fill"),
         {phrase({u"Stop "_s, APP}), phrase({u"Turn off "_s, APP})},
         QStringLiteral("mivaroctl stop")},
        {QStringLiteral("NextStation"),
         QStringLiteral("Next Station"),
         QStringLiteral("forward.fill"),
         {phrase({u"Next station on "_s, APP}), phrase({u"Next "_s, APP, u" station"_s})},
         QStringLiteral("mivaroctl next")},
        {QStringLiteral("PreviousStation"),
         QStringLiteral("Previous Station"),
         QStringLiteral("backward.fill"),
         {phrase({u"Previous station on "_s, APP}), phrase({u"Previous "_s, APP, u" station"_s})},
         QStringLiteral("mivaroctl previous")},
        {QStringLiteral("RandomStation"),
         QStringLiteral("Random Station"),
         QStringLiteral("die.face.5"),
         {phrase({u"Random station on "_s, APP}), phrase({u"Roll the dice on "_s, APP})},
         QStringLiteral("mivaroctl random")},
        {QStringLiteral("StartSleepTimer"),
         QStringLiteral("Sleep Timer"),
         QStringLiteral("moon.zzz"),
         {phrase({u"Start the "_s, APP, u" sleep timer"_s}), phrase({u"Set a "_s, APP, u" sleep timer"_s})},
         QStringLiteral("mivaroctl sleep")},
    };
}

void MivaroShortcuts::updateAppShortcutParameters()
{
    // Static, so it emits through the shared instance, the only one the private constructor
    // allows.
    Q_EMIT shared().parametersChanged();
}

MivaroShortcuts& MivaroShortcuts::shared()
{
    // Lives as long as the process: listeners come and go, the notice stays.
    static MivaroShortcuts* const instance = new MivaroShortcuts;
    // Never deleted, so connections made to it stay valid up to exit.
    return *instance;
}
