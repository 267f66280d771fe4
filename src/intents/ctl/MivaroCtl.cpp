/*
 * Command-line client that steers the application over the session bus. parse turns the words into
 * a Command or a UsageProblem. run answers help and version locally and sends every other command
 * as a method call through call. call auto-starts the service and retries while it reports that it
 * is starting or quitting, then maps the reply or bus error to an exit code and a message.
 * writeOutput hands the printed text to StandardOutput and turns a write failure into OutputError.
 */
#include "MivaroCtl.h"

#include "intents/IntentsBus.h"
#include "platform/process/AppVersion.h"
#include "platform/process/StandardOutput.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QList>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace MivaroCtl {

namespace {

using Kind = Command::Kind;

// The commands that take no words after them, and their methods.
const struct {
    const char* word;
    Kind kind;
    // The bus method; null for the commands that run answers without the bus.
    const char* method;
} plainCommands[] = {
    {"play", Kind::Play, "Play"},
    {"stop", Kind::Stop, "Stop"},
    {"next", Kind::Next, "NextStation"},
    {"previous", Kind::Previous, "PreviousStation"},
    {"random", Kind::Random, "RandomStation"},
    {"stations", Kind::Stations, "SuggestedStations"},
    {"--help", Kind::Help, nullptr},
    {"--version", Kind::Version, nullptr},
};

// For a known command given too many or too few words, or words in the wrong form.
UsageProblem wrongWords(const QString& command)
{
    return {QStringLiteral("wrong number of words for \"%1\"").arg(command)};
}

// A reply, or the exit code and the message for standard error.
struct Failure {
    // One of the exit codes, such as NotReady, NotRunning, NoStation, UsageError or BusError.
    int code;
    QString message;
};

bool hasOwner(const QDBusConnection& connection)
{
    // An invalid reply, which means the bus itself failed, counts as no owner.
    const QDBusReply<bool> owned = connection.interface()->isServiceRegistered(IntentsBus::serviceName);
    return owned.isValid() && owned.value();
}

// Calls Mivaro, starting it where it is installed and asking again while it answers
// that it is still starting.
std::variant<QDBusMessage, Failure> call(const QDBusConnection& connection, const Limits& limits,
                                         const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(IntentsBus::serviceName, IntentsBus::objectPath,
                                                          IntentsBus::interfaceName, method);
    message.setArguments(arguments);
    // Lets the bus launch the program from its service file when nothing owns the name.
    message.setAutoStartService(true);
    // Started at the first "not ready" answer, not at the first call, so time spent launching does
    // not eat the wait for readiness.
    std::optional<QDeadlineTimer> ready;
    for (;;) {
        // A start takes longer than an answer: the bus holds the call until the
        // started Mivaro owns its name.
        const bool running = hasOwner(connection);
        // Checked on every pass, because a quitting owner may be gone and a new start under way by
        // the next try.
        const QDBusMessage reply = connection.call(message, QDBus::Block, running ? limits.callMs : limits.startMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return reply;
        const QString name = reply.errorName();
        const QDBusError::ErrorType type = QDBusError(reply).type();
        // A Mivaro that is starting says so; one that is quitting has taken its
        // actions off the bus but owns the name a moment longer. Both are asked
        // again: once the quitting one is gone, the call starts Mivaro anew where it
        // is installed, or finds it not running.
        const bool quitting = type == QDBusError::UnknownObject;
        if (name == IntentsBus::notRunningError || quitting) {
            if (!ready)
                ready = QDeadlineTimer(limits.readyMs);
            // Past the deadline the last reason decides the message: quitting or not running.
            if (ready->hasExpired())
                return Failure{NotReady, quitting ? quittingText : IntentsBus::notRunningText};
            // Never sleeps past the deadline: with a pause of 250 ms and 100 ms left, it sleeps
            // 100 ms and the next pass finds the deadline expired.
            QThread::msleep(std::min<qint64>(limits.retryPauseMs, ready->remainingTime()));
            continue;
        }
        // Nothing owns the name and nothing may be started: no service file.
        if (type == QDBusError::ServiceUnknown || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            return Failure{NotRunning, notRunningText};
        // The bus found a service file but the program failed to start or to claim the name.
        if (name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn.")))
            return Failure{NotRunning, notStartedText};
        // Every kind of timeout is judged by whether anything owned the name before and after the
        // call.
        if (type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut) {
            // A start that never owned the name failed to start; an owner that keeps
            // a call unanswered is stopped or busy.
            if (!running && !hasOwner(connection))
                return Failure{NotRunning, notStartedText};
            return Failure{NotReady, notAnsweringText};
        }
        // Bus error texts come from the other process, so they are made printable before reaching
        // the terminal.
        const QString text = printable(reply.errorMessage());
        if (name == IntentsBus::noStationError)
            return Failure{NoStation, text};
        // A refused argument gets the same exit code as a bad command line.
        if (name == IntentsBus::invalidArgumentError)
            return Failure{UsageError, text};
        // Any other error is shown by its message, or by its error name when the message is empty.
        return Failure{BusError, text.isEmpty() ? printable(name) : text};
    }
}

std::optional<QList<StationRecord>> stationsOf(const QDBusMessage& reply)
{
    // value(0) gives an invalid variant for a reply with no arguments, which fails the conversion
    // check below.
    const QVariant first = reply.arguments().value(0);
    if (!first.canConvert<QDBusArgument>())
        return std::nullopt;
    QList<StationRecord> stations;
    const QDBusArgument argument = first.value<QDBusArgument>();
    // Anything but an array of three-string records is refused whole rather than read in part.
    if (argument.currentSignature() != QStringLiteral("a(sss)"))
        return std::nullopt;
    // Read element by element, so that the record type needs no registering here.
    argument.beginArray();
    while (!argument.atEnd()) {
        StationRecord station;
        argument >> station;
        stations.append(station);
    }
    argument.endArray();
    return stations;
}

} // namespace

QString printable(QString text)
{
    const auto steersDirection = [](char16_t u) {
        return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    };
    text.removeIf([&](QChar c) { return steersDirection(c.unicode()); });
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        // Below 0x20 catches tab, newline and escape; 0x7F to 0x9F are DEL and the C1 controls.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            c = QChar(0xFFFD);
    }
    return text;
}

std::variant<Command, UsageProblem> parse(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return UsageProblem{QStringLiteral("no command")};
    const QString& word = arguments.front();
    // A plain command takes no further words: "play now" is a usage problem, not play.
    for (const auto& plain : plainCommands) {
        if (word != QLatin1String(plain.word))
            continue;
        if (arguments.size() != 1)
            return wrongWords(word);
        return Command{plain.kind, {}, 0};
    }
    // "tune --id ID" needs three words. "tune TEXT" needs two, with TEXT not "--id", so "tune
    // --id" alone is a usage problem.
    if (word == u"tune") {
        if (arguments.size() == 3 && arguments[1] == u"--id")
            return Command{Kind::TuneID, arguments[2], 0};
        if (arguments.size() == 2 && arguments[1] != u"--id")
            return Command{Kind::Tune, arguments[1], 0};
        return wrongWords(word);
    }
    if (word == u"settings") {
        if (arguments.size() > 2)
            return wrongWords(word);
        // An unknown page is refused here, with the list of pages; no page gives an empty text,
        // which asks for the page shown last.
        if (arguments.size() == 2 && !IntentsBus::settingsPages.contains(arguments[1]))
            return UsageProblem{QStringLiteral("unknown settings page \"%1\" (the pages: %2)")
                                    .arg(printable(arguments[1]), IntentsBus::settingsPages.join(QStringLiteral(", ")))};
        return Command{Kind::Settings, arguments.value(1), 0};
    }
    if (word == u"sleep") {
        // With no minutes given, the bus's default is sent.
        if (arguments.size() == 1)
            return Command{Kind::Sleep, {}, IntentsBus::defaultMinutes};
        if (arguments.size() != 2)
            return wrongWords(word);
        // Whole minutes in decimal, within 32 bits; the range is Mivaro's to check.
        static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]{1,10}$"));
        bool read = integer.match(arguments[1]).hasMatch();
        const qint64 minutes = read ? arguments[1].toLongLong(&read) : 0;
        if (!read || minutes < std::numeric_limits<qint32>::min() || minutes > std::numeric_limits<qint32>::max())
            return UsageProblem{QStringLiteral("\"%1\" is not a whole number of minutes").arg(printable(arguments[1]))};
        return Command{Kind::Sleep, {}, int(minutes)};
    }
    return UsageProblem{QStringLiteral("unknown command \"%1\"").arg(printable(word))};
}

QString usage()
{
    return QStringLiteral(
        "Usage: mivaroctl COMMAND\n"
        "Steers a running Mivaro over the session bus.\n"
        "\n"
        "  play              play the radio\n"
        "  stop              stop the radio\n"
        "  next              next station\n"
        "  previous          previous station\n"
        "  random            a random station\n"
        "  tune TEXT         tune the one station whose name, or a spoken form of it, holds TEXT\n"
        "  tune --id ID      tune the station with this id\n"
        "  sleep [MINUTES]   start the sleep timer (1 to 240 minutes, 30 when not given)\n"
        "  stations          list the stations: id, name and artist, separated by tabs\n"
        "  settings [PAGE]   open the settings (general, stations, dials, stats, sleep, sound,\n"
        "                    keyboard, shortcuts, look, menuBar, fullScreen; else the last page)\n"
        "  --help            show this help\n"
        "  --version         show the version\n"
        "\n"
        "Where Mivaro is installed, a command starts it when it isn't running, and waits\n"
        "while it gets ready.\n"
        "\n"
        "Exit status: 0 done, 1 no such station, 2 several stations match (their ids\n"
        "and names follow), 3 Mivaro isn't answering, or is still not ready or still\n"
        "quitting after a wait, 4 Mivaro isn't running and couldn't be started, 64 a bad command line or\n"
        "argument, 70 any other bus failure, 74 the output couldn't be written.\n");
}

int run(const Command& command, const QDBusConnection& connection, QTextStream& out, QTextStream& err,
        const Limits& limits)
{
    // Help and version need no bus, so they work without a session.
    if (command.kind == Kind::Help) {
        out << usage();
        return Success;
    }
    if (command.kind == Kind::Version) {
        out << "mivaroctl " << AppVersion::text() << "\n";
        return Success;
    }
    // Without a connection no call is tried, and the exit code is BusError.
    if (!connection.isConnected()) {
        err << "mivaroctl: no session bus: " << printable(connection.lastError().message()) << "\n";
        return BusError;
    }
    // Prints the failure's message on standard error and yields its exit code.
    auto fail = [&err](const Failure& failure) {
        err << failure.message << "\n";
        return failure.code;
    };
    // The dialog a call answers, printed.
    auto speak = [&](const QString& method, const QVariantList& arguments) {
        const auto reply = call(connection, limits, method, arguments);
        if (const Failure* failure = std::get_if<Failure>(&reply))
            return fail(*failure);
        // The reply's first argument is the dialog; a reply without one prints an empty line.
        out << printable(std::get<QDBusMessage>(reply).arguments().value(0).toString()) << "\n";
        return int(Success);
    };
    // Yields no code on success, with the list filled in; otherwise yields the exit code, the
    // message already printed.
    auto stations = [&](const QString& method, const QVariantList& arguments,
                        QList<StationRecord>& list) -> std::optional<int> {
        const auto reply = call(connection, limits, method, arguments);
        if (const Failure* failure = std::get_if<Failure>(&reply))
            return fail(*failure);
        const std::optional<QList<StationRecord>> read = stationsOf(std::get<QDBusMessage>(reply));
        if (!read)
            return fail({BusError, QStringLiteral("mivaroctl: Mivaro's answer is not a list of stations")});
        list = *read;
        return std::nullopt;
    };

    switch (command.kind) {
    case Kind::Tune: {
        QList<StationRecord> found;
        // Matching and tuning are two calls. No match gives NoStation, several print their ids and
        // names for a retry with --id, and exactly one is tuned by its id.
        if (const std::optional<int> failed = stations(QStringLiteral("MatchStations"), {command.text}, found))
            return *failed;
        if (found.isEmpty())
            return fail({NoStation, IntentsBus::noStationText});
        if (found.size() > 1) {
            err << "Several stations match; tune one with --id:\n";
            for (const StationRecord& station : found)
                err << printable(station.id) << "\t" << printable(station.name) << "\n";
            return SeveralStations;
        }
        return speak(QStringLiteral("TuneStation"), {found.front().id});
    }
    case Kind::TuneID:
        // The id goes through unchecked; the application refuses ids it does not know.
        return speak(QStringLiteral("TuneStation"), {command.text});
    case Kind::Settings: {
        // The settings reply carries no dialog, so nothing is printed on success.
        const auto reply = call(connection, limits, QStringLiteral("OpenSettings"), {command.text});
        if (const Failure* failure = std::get_if<Failure>(&reply))
            return fail(*failure);
        return Success;
    }
    case Kind::Sleep:
        // Range checking (1 to 240) is left to the application; parse only bounds the value to 32
        // bits.
        return speak(QStringLiteral("StartSleepTimer"), {command.minutes});
    case Kind::Stations: {
        QList<StationRecord> list;
        if (const std::optional<int> failed = stations(QStringLiteral("SuggestedStations"), {}, list))
            return *failed;
        // One station per line, fields separated by tabs; printable keeps tabs and newlines out of
        // the fields.
        for (const StationRecord& station : list)
            out << printable(station.id) << "\t" << printable(station.name) << "\t" << printable(station.artist)
                << "\n";
        return Success;
    }
    default:
        break;
    }
    // The remaining plain commands (play, stop, next, previous, random) find their method in the
    // table and print nothing on success.
    for (const auto& plain : plainCommands) {
        if (plain.kind == command.kind && plain.method) {
            const auto reply = call(connection, limits, QString::fromLatin1(plain.method));
            if (const Failure* failure = std::get_if<Failure>(&reply))
                return fail(*failure);
            return Success;
        }
    }
    return Success;
}

bool holdClosedOutput()
{
    // Left entirely to StandardOutput; the result is passed back to the caller unchanged.
    return StandardOutput::holdClosed();
}

// The exit code passes through when the text is written; a write failure is reported on standard
// error and replaces it with OutputError.
int writeOutput(const QString& printed, int code, bool outputClosed, QTextStream& err)
{
    const QString failure = StandardOutput::write(printed.toUtf8(), outputClosed);
    if (failure.isEmpty())
        return code;
    err << "mivaroctl: couldn't write the output: " << failure << "\n";
    err.flush();
    return OutputError;
}

} // namespace MivaroCtl
