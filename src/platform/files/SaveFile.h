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

// Why a write failed, in the words saveFile uses: error is the write's errno, path the
// file, size how many bytes were to be written, qtText the text for other failures.
QString writeFailureText(int error, const QString& path, qint64 size, const QString& qtText);
