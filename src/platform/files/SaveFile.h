#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes bytes as the whole file at path, making its folder (and any missing parents)
// first. Through QSaveFile: the file is replaced in one step, so a failure leaves the
// old file as it was. Returns why it failed, or nothing when the file is written: a
// full disk, a read-only one and a missing permission are named in the user's words
// ("The disk is full."), other failures as the system words them.
[[nodiscard]] std::optional<QString> saveFile(const QString& path, const QByteArray& bytes);
