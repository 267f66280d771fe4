#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes bytes as the whole file at path, making its folder (and any missing parents)
// first. Through QSaveFile: the file is replaced in one step, so a failure leaves the
// old file as it was. Returns why it failed, or nothing when the file is written.
[[nodiscard]] std::optional<QString> saveFile(const QString& path, const QByteArray& bytes);
