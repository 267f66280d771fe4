#pragma once

#include "platform/process/StandardOutput.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <variant>

// mivaroctl: Mivaro's actions from a terminal or a script, over the session bus.
// Where Mivaro is installed, a call starts it on demand (bus activation) and
// mivaroctl waits while it gets ready.
namespace MivaroCtl {

enum ExitCode {
    Success = 0,
    NoStation = 1,       // no station matches, or the station is on no dial
    SeveralStations = 2, // the text matches more than one station
    NotReady = 3,        // Mivaro doesn't answer in time, or is still starting or quitting after the wait
    NotRunning = 4,      // Mivaro isn't running and can't be started, or starting it failed
    UsageError = 64,     // a bad command line, or an argument Mivaro refuses
    BusError = 70,       // any other failure on the bus
    OutputError = StandardOutput::writeErrorExitCode,    // what was to be printed could not be written
};

// What each way of not reaching Mivaro prints.
inline const QString notRunningText = QStringLiteral("Mivaro isn't running.");
inline const QString notStartedText = QStringLiteral("Mivaro isn't running and couldn't be started.");
inline const QString notAnsweringText = QStringLiteral("Mivaro isn't answering.");
inline const QString quittingText = QStringLiteral("Mivaro is quitting. Try again in a moment.");

struct Limits {
    // How long one call waits for a running Mivaro's answer.
    int callMs = 5000;
    // How long a call that may start Mivaro waits: past the bus's own limit for a
    // start (25 s by default), so that the bus's answer comes first.
    int startMs = 30'000;
    // How long a Mivaro that answers it is still starting, or that is quitting, is asked again.
    int readyMs = 20'000;
    // The pause between two asks.
    int retryPauseMs = 200;
};

struct Command {
    enum class Kind { Play, Stop, Next, Previous, Random, Tune, TuneID, Sleep, Stations, Settings, Help, Version };
    Kind kind = Kind::Help;
    QString text;  // the station text or id, or the settings page
    int minutes = 0;
};

// The command of the arguments (without the program's name), or why they are wrong.
struct UsageProblem {
    QString message;
};
std::variant<Command, UsageProblem> parse(const QStringList& arguments);

QString usage();

// Outside texts (station names, Mivaro's answers) as printed: control characters
// replaced, as they would end a line or a field or steer the terminal, and the
// marks that change the direction of text taken out, so that no name reverses
// the rest of its line.
QString printable(QString text);

// Runs the command against Mivaro on the connection; what it prints goes to out,
// errors to err. Returns the exit code.
int run(const Command& command, const QDBusConnection& connection, QTextStream& out, QTextStream& err,
        const Limits& limits = {});

// Whether standard output was closed when mivaroctl started. If so, /dev/null takes
// its number, so that no file or socket opened later (the bus's) gets it and with it
// what is printed. Once, before anything is opened.
bool holdClosedOutput();
// Writes what the command printed to standard output and returns the exit code:
// `code`, or OutputError when the output could not be written (closed, a full
// disk), said on err. Nothing to print is no failure.
int writeOutput(const QString& printed, int code, bool outputClosed, QTextStream& err);

} // namespace MivaroCtl
