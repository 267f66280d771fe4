#include "StatsFile.h"

#include "platform/files/AppFolders.h"
#include "platform/files/BrokenFile.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SaveFile.h"
#include "platform/time/LocalTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <variant>

namespace StatsFile {

namespace {

const QString stationKey = QStringLiteral("s");
const QString nameKey = QStringLiteral("n");
const QString titleKey = QStringLiteral("t");
const QString artistKey = QStringLiteral("a");
const QString startKey = QStringLiteral("d");
const QString secondsKey = QStringLiteral("l");

} // namespace

QByteArray encode(const ListenEntry& entry)
{
    const double date = entry.start - referenceDate;
    // The JSON writer would turn these into null, which no reader takes back.
    if (!std::isfinite(date) || !std::isfinite(entry.seconds))
        return {};
    // Doubles come out in the shortest form that reads back the same: 184, 0.25, 184.5.
    const QJsonObject object{
        {stationKey, entry.station}, {nameKey, entry.stationName}, {titleKey, entry.title},
        {artistKey, entry.artist},   {startKey, date},             {secondsKey, entry.seconds},
    };
    QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    line.append('\n');
    return line;
}

std::optional<ListenEntry> decode(QByteArrayView line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue station = object.value(stationKey);
    const QJsonValue name = object.value(nameKey);
    const QJsonValue title = object.value(titleKey);
    const QJsonValue artist = object.value(artistKey);
    const QJsonValue date = object.value(startKey);
    const QJsonValue seconds = object.value(secondsKey);
    // A missing key reads as undefined and null as null: neither passes these tests.
    if (!station.isString() || !name.isString() || !title.isString() || !artist.isString() || !date.isDouble()
        || !seconds.isDouble())
        return std::nullopt;
    // Impossible numbers are damage, as a torn line is: an endless or negative listen
    // would make every total meaningless.
    const double start = referenceDate + date.toDouble();
    const double heard = seconds.toDouble();
    if (!(heard >= 0 && heard <= longestListen) || !(start >= earliestStart && start <= latestStart))
        return std::nullopt;
    ListenEntry entry;
    entry.station = station.toString();
    entry.stationName = name.toString();
    entry.title = title.toString();
    entry.artist = artist.toString();
    entry.start = start;
    entry.seconds = heard;
    return entry;
}

QList<ListenEntry> decodeAll(QByteArrayView contents)
{
    QList<ListenEntry> entries;
    entries.reserve(contents.count('\n') + 1);
    qsizetype from = 0;
    while (from < contents.size()) {
        qsizetype end = contents.indexOf('\n', from);
        if (end < 0)
            end = contents.size();
        if (end > from) {
            if (std::optional<ListenEntry> entry = decode(contents.sliced(from, end - from)))
                entries.append(std::move(*entry));
        }
        from = end + 1;
    }
    return entries;
}

QString fileName(EpochSeconds start, const QTimeZone& zone)
{
    return QString::number(LocalTime(zone).readingOf(start).date.year()) + QStringLiteral(".jsonl");
}

LoadedFolder loadFolder(const QString& folder, qsizetype most)
{
    // An empty path would list the working folder.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    // Hidden files count like any other, and so do FIFOs, devices and folders by the
    // name, to be told and moved aside; a folder that is not there lists nothing.
    const QFileInfoList infos = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList paths;
    for (const QFileInfo& info : infos) {
        if (info.suffix() == QLatin1String("jsonl"))
            paths.append(info.filePath());
    }
    std::sort(paths.begin(), paths.end());

    // Newest first, so that reading stops once the bound is met.
    LoadedFolder loaded;
    QList<QList<ListenEntry>> files;
    qsizetype count = 0;
    bool leftOut = false;
    for (auto it = paths.crbegin(); it != paths.crend(); ++it) {
        const QString& path = *it;
        if (count >= most) {
            leftOut = true;  // older files are not even opened
            break;
        }
        std::variant<QByteArray, RegularFile::Refusal> read = RegularFile::contents(path, largestYearFile);
        if (const auto* refusal = std::get_if<RegularFile::Refusal>(&read)) {
            using Kind = RegularFile::Refusal::Kind;
            if (refusal->kind == Kind::Missing)
                continue;  // gone since the listing, or a link to nothing
            const QString shown = QDir::toNativeSeparators(path);
            const QString aside = refusal->kind == Kind::NoRegularFile || refusal->kind == Kind::TooLarge
                ? BrokenFile::keepAside(path)
                : QString();
            loaded.refusals.append(
                aside.isEmpty()
                    ? QStringLiteral("Mivaro: the listening record %1 %2; its listens are left out").arg(shown, refusal->reason)
                    : QStringLiteral("Mivaro: the listening record %1 %2; it was kept as %3 and its listens are left out")
                          .arg(shown, refusal->reason, QDir::toNativeSeparators(aside)));
            continue;
        }
        QList<ListenEntry> entries = decodeAll(std::get<QByteArray>(read));
        if (count + entries.size() > most) {
            entries.remove(0, count + entries.size() - most);
            leftOut = true;
        }
        count += entries.size();
        files.append(std::move(entries));
    }
    loaded.entries.reserve(count);
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        loaded.entries.append(std::move(*it));
    if (leftOut)
        loaded.refusals.append(QStringLiteral("Mivaro: the listening record %1 holds more than the %2 listens Mivaro "
                                              "reads; the older ones are left out of the statistics and stay in their files")
                                   .arg(QDir::toNativeSeparators(folder))
                                   .arg(most));
    return loaded;
}

std::optional<QString> append(const QString& folder, const ListenEntry& entry, const QTimeZone& zone)
{
    QByteArray bytes = encode(entry);
    if (bytes.isEmpty())
        return QStringLiteral("The listen has no time that can be written.");
    if (folder.isEmpty())
        return QStringLiteral("There is no folder for it.");
    if (!AppFolders::ensureFolder(folder))
        return QStringLiteral("The folder could not be made.");
    // Appending, never rewriting: an open that fails leaves the year's listens alone.
    const QString path = folder + QLatin1Char('/') + fileName(entry.start, zone);
    QFile file;
    if (std::optional<QString> fault = RegularFile::openToAppend(file, path))
        return fault;
    const qint64 size = file.size();
    if (size > 0) {
        char last = '\n';
        if (file.seek(size - 1) && file.getChar(&last) && last != '\n')
            bytes.prepend('\n');
    }
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return writeFailureText(errno, path, bytes.size(), file.errorString());
    return std::nullopt;
}

} // namespace StatsFile
