#include "platform/desktop/LoginItem.h"

#include "platform/files/RegularFile.h"
#include "platform/files/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <algorithm>

namespace {

// An entry is a few hundred bytes; a larger file is not ours.
constexpr qint64 largestEntry = 64 * 1024;

// Named as the launcher's entry, so that the desktop takes them for one application.
const QString fileName = QStringLiteral("com.tolvanhurst.mivaro.desktop");
// What earlier versions wrote: read as on, and taken away with every change.
const QString earlierFileName = QStringLiteral("mivaro.desktop");

// The lines of the "[Desktop Entry]" group, key to value as written (escapes
// kept); none when the text has no such group.
std::optional<QHash<QString, QString>> desktopEntry(const QString& text)
{
    std::optional<QHash<QString, QString>> entry;
    bool inGroup = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            if (inGroup && !entry)
                entry.emplace();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inGroup && equals > 0)
            entry->insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return entry;
}

} // namespace

AutostartEntry::AutostartEntry(const QString& folder, const QString& program)
    : m_path((folder.isEmpty()
                  ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart")
                  : folder)
             + u'/' + fileName)
    , m_earlierPath(QFileInfo(m_path).path() + u'/' + earlierFileName)
    , m_program(program.isEmpty() ? QCoreApplication::applicationFilePath() : program)
{
}

QString AutostartEntry::execValue(const QString& program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool needsQuotes = std::any_of(program.begin(), program.end(),
                                         [](QChar c) { return reserved.contains(c); });
    QString argument = program;
    if (needsQuotes) {
        QString quoted;
        for (QChar c : program) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        argument = u'"' + quoted + u'"';
    }
    argument.replace(u'%', QStringLiteral("%%"));
    // The value's own escapes, read before the Exec rules.
    QString value;
    for (QChar c : argument) {
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n')
            value += QStringLiteral("\\n");
        else if (c == u'\t')
            value += QStringLiteral("\\t");
        else if (c == u'\r')
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

LoginItem::Status AutostartEntry::status() const
{
    return statusOf(m_path) == Status::Enabled || statusOf(m_earlierPath) == Status::Enabled ? Status::Enabled
                                                                                          : Status::NotRegistered;
}

LoginItem::Status AutostartEntry::statusOf(const QString& path) const
{
    const std::optional<QByteArray> bytes = RegularFile::read(path, largestEntry);
    if (!bytes)
        return Status::NotRegistered;
    const auto entry = desktopEntry(QString::fromUtf8(*bytes));
    if (!entry || entry->value(QStringLiteral("Exec")) != execValue(m_program))
        return Status::NotRegistered;
    const bool off = entry->value(QStringLiteral("Hidden")) == QLatin1String("true")
        || entry->value(QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false");
    return off ? Status::NotRegistered : Status::Enabled;
}

std::optional<QString> AutostartEntry::setRegistered(bool on)
{
    const QFileInfo info(m_path);
    const bool present = info.exists() || info.isSymLink();
    // An earlier version's entry of ours goes either way: one entry starts Mivaro.
    if (statusOf(m_earlierPath) == Status::Enabled && !QFile::remove(m_earlierPath))
        return QStringLiteral("%1 could not be removed.").arg(QDir::toNativeSeparators(m_earlierPath));
    if (!on) {
        // Only our own entry goes; what the user put there stays.
        if (statusOf(m_path) != Status::Enabled)
            return std::nullopt;
        if (!QFile::remove(m_path))
            return QStringLiteral("%1 could not be removed.").arg(QDir::toNativeSeparators(m_path));
        return std::nullopt;
    }
    if (present && statusOf(m_path) != Status::Enabled) {
        // Kept beside it, under the first free name, for the user to look at.
        QString aside = m_path + QStringLiteral(".set-aside");
        for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
            aside = m_path + QStringLiteral(".set-aside-") + QString::number(n);
        if (!QDir().rename(m_path, aside))
            return QStringLiteral("%1 is in the way and could not be set aside.").arg(QDir::toNativeSeparators(m_path));
    }
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Mivaro\n"
                                        "Comment=Your playlists as radio stations\n"
                                        "Exec=%1\n"
                                        "Icon=mivaro\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(execValue(m_program));
    return saveFile(m_path, text.toUtf8());
}
