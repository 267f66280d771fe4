#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A file Mivaro could not use (unreadable settings, a FIFO or a device where a file of
// its own should be, a file over its size) is kept beside its place for a person to
// find, as "<name>.broken-<time>", before anything of Mivaro's takes the place.
namespace BrokenFile {

// Moves the thing at path aside, whatever it is (a link is moved, never what it
// points to); when it can't be moved and bytes are given, a copy of them is kept
// instead. Never replaces an earlier copy, and keeps only the newest few. Returns
// where it is now, or an empty text when it could not be kept. The oldest copies
// beyond the few go, a folder with what it holds (a link as a link).
QString keepAside(const QString& path, const std::optional<QByteArray>& bytes = std::nullopt);

} // namespace BrokenFile
