#pragma once

// Texts read in quotes in failures, so an empty one or a stray space shows. The one
// printer for QString in the global namespace, where gtest finds it, for every
// source that wants it (sources compile together in batches).

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
