/*
 * Appends the line feed before writing, so one fwrite carries both, then flushes stderr at once.
 */
#include "platform/process/StandardError.h"

#include <QByteArray>

#include <cstdio>

namespace StandardError {

void report(const QString& line)
{
    const QByteArray text = line.toLocal8Bit() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace StandardError
