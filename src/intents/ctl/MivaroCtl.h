#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <variant>

// mivaroctl: a running Mivaro's actions from a terminal or a script, over the
// session bus. It never starts Mivaro.
namespace MivaroCtl {

enum ExitCode {
    Success = 0,
    NoStation = 1,       // no station matches, or the station is on no dial
    SeveralStations = 2, // the text matches more than one station
    NotRunning = 3,      // no Mivaro on the bus, no answer in time, or still starting
    UsageError = 64,     // a bad command line, or an argument Mivaro refuses
    BusError = 70,       // any other failure on the bus
};

// How long one call waits for Mivaro's answer.
constexpr int callTimeoutMs = 5000;

struct Command {
    enum class Kind { Play, Stop, Next, Previous, Random, Tune, TuneID, Sleep, Stations, Help };
    Kind kind = Kind::Help;
    QString text;  // the station text or id
    int minutes = 0;
};

// The command of the arguments (without the program's name), or why they are wrong.
struct UsageProblem {
    QString message;
};
std::variant<Command, UsageProblem> parse(const QStringList& arguments);

QString usage();

// Runs the command against Mivaro on the connection; what it prints goes to out,
// errors to err. Returns the exit code.
int run(const Command& command, const QDBusConnection& connection, QTextStream& out, QTextStream& err);

} // namespace MivaroCtl
