#pragma once

#include <QString>

// The lines Mivaro leaves on standard error for whoever started it (what could not
// be read, written or kept, and what was done instead).
namespace StandardError {

// The line and a line feed, in one write, flushed. Any thread.
void report(const QString& line);

} // namespace StandardError
