#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Mivaro's command line: --help and --version answer and end the program before
// anything starts (no display, no bus, no settings); anything else it does not
// know is a usage error. Options of Qt's own (-platform, -style, -session, …) are
// left to the application object, as a desktop's session manager may add them.
namespace CommandLine {

// What to print and the exit status, for a command line that does not start Mivaro.
struct Answer {
    int exitCode = 0;
    QString out;  // for standard output
    QString err;  // for standard error
};

// The usage error's status (EX_USAGE).
constexpr int usageExitCode = 64;

QString usage();

// Nothing when the arguments (without the program's name) start Mivaro.
std::optional<Answer> answer(const QStringList& arguments);

} // namespace CommandLine
