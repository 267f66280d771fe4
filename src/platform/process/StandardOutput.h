#pragma once

#include <QByteArray>
#include <QString>

// What a command-line answer prints on standard output (Mivaro's --version,
// mivaroctl's replies), written so that a failure to write it is known: a full disk
// or a closed output is an error of its own (EX_IOERR), never a silent success.
// Qt Core and POSIX only: mivaroctl builds it too.
namespace StandardOutput {

// The exit status of output that could not be written (EX_IOERR).
constexpr int writeErrorExitCode = 74;

// Whether standard output was closed at the start. A closed one is held open on
// /dev/null under its number, so that no file or socket opened later (a bus's) gets
// it and with it what is printed. First called before anything is opened (a thread
// started early may open a file); later calls tell what the first found.
bool holdClosed();

// Writes and flushes the bytes: empty when written, else why not (for a line on
// standard error). `closed` is holdClosed()'s answer.
QString write(const QByteArray& bytes, bool closed);

} // namespace StandardOutput
