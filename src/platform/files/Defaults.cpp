#include "platform/files/Defaults.h"

#include "platform/files/AppFolders.h"
#include "platform/files/BrokenFile.h"
#include "platform/files/DefaultsCodec.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SaveFile.h"
#include "platform/process/StandardError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonObject>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

// How values are spelled in the files is DefaultsCodec's business; this is the store:
// the domains in memory, their observers, the watch for other processes' changes, and
// the writer thread that puts each changed domain on disk.

namespace {

using DefaultsCodec::Values;
using Parsed = DefaultsCodec::DomainFile;
using DefaultsCodec::valueAs;

// Far beyond any settings file: a dial of thousands of stations is a few megabytes.
constexpr qint64 largestSettingsFile = 64 * 1024 * 1024;

using StandardError::report;

} // namespace

struct Defaults::Private {
    struct Domain {
        Values values;
        QJsonObject unknown;        // entries we could not decode, written back as found
        QByteArray onDisk;          // the file as we last read or wrote it (null: no file)
        quint64 serial = 0;         // bumps with every change made in this process
        bool dirty = false;         // changed since the writer last took it
        bool writing = false;       // the writer holds a copy that is not on disk yet
        bool writable = true;       // false when an unreadable file could not be kept aside
        QString lastWriteError;
        QByteArray lastBroken;      // the unreadable bytes last kept aside or reported
    };
    struct Job {
        QString name;
        QString path;  // taken with the lock: moveTo may change the folder meanwhile
        Values values;
        QJsonObject unknown;
        bool writable = true;
    };

    Defaults* q = nullptr;
    QString folder;

    mutable std::mutex mutex;
    std::condition_variable wake;     // the worker waits on it
    std::condition_variable written;  // flush() waits on it
    QHash<QString, Domain> domains;
    QSet<QString> dirtyNames;
    QHash<QString, quint64> reloads;  // domain -> its serial when the re-read was asked for
    quint64 requested = 0;            // changes made
    quint64 completed = 0;            // changes on disk (or tried)
    bool urgent = false;
    bool stopping = false;
    bool syncQueued = false;
    bool quitting = false;  // the application is ending: no more watching
    std::thread worker;

    // Object thread only.
    QFileSystemWatcher* watcher = nullptr;

    QString pathOf(const QString& name) const { return folder + QLatin1Char('/') + name + QStringLiteral(".json"); }

    Domain& loadedLocked(const QString& name);
    void markDirtyLocked(Domain& domain, const QString& name);
    void queueSyncLocked();
    void announce(const QString& domain, const QStringList& keys);
    void change(const QString& domain, const QString& key, const std::optional<QVariant>& value);
    void run();
    void writeJobs(const std::vector<Job>& jobs, std::vector<QByteArray>& results);
    void readReloads(std::unique_lock<std::mutex>& lock);
    void applyReload(const QString& name, quint64 serial, const QByteArray& bytes, const Parsed& parsed);
    void sync();
};

// Reads a domain from disk the first time it is touched. Called with the lock held.
Defaults::Private::Domain& Defaults::Private::loadedLocked(const QString& name)
{
    auto it = domains.find(name);
    if (it != domains.end())
        return *it;

    Domain domain;
    const QString path = pathOf(name);
    std::variant<QByteArray, RegularFile::Refusal> read = RegularFile::contents(path, largestSettingsFile);
    if (const auto* refusal = std::get_if<RegularFile::Refusal>(&read)) {
        using Kind = RegularFile::Refusal::Kind;
        // A FIFO, a device or a folder in the file's place, or a file far beyond any
        // settings: read, it would hold the launch for ever or fill the memory.
        // Moved aside, it leaves the place to a settings file again.
        const QString aside = refusal->kind == Kind::NoRegularFile || refusal->kind == Kind::TooLarge
            ? BrokenFile::keepAside(path)
            : QString();
        if (refusal->kind == Kind::Missing) {
            // No settings yet.
        } else if (aside.isEmpty()) {
            domain.writable = false;
            report(QStringLiteral("Mivaro: the settings file %1 %2; Mivaro starts with empty settings for it "
                                  "and leaves the file alone")
                       .arg(QDir::toNativeSeparators(path), refusal->reason));
        } else {
            report(QStringLiteral("Mivaro: the settings file %1 %2; it was kept as %3 and Mivaro starts with "
                                  "empty settings for it")
                       .arg(QDir::toNativeSeparators(path), refusal->reason, QDir::toNativeSeparators(aside)));
        }
    } else {
        const QByteArray bytes = std::get<QByteArray>(std::move(read));
        Parsed parsed = DefaultsCodec::parseDomain(bytes);
        if (parsed.broken) {
            const QString aside = BrokenFile::keepAside(path, bytes);
            if (aside.isEmpty()) {
                domain.writable = false;
                domain.onDisk = bytes;
                report(QStringLiteral("Mivaro: the settings file %1 could not be read and could not "
                                      "be kept aside; Mivaro starts with empty settings for it and "
                                      "leaves the file alone")
                           .arg(QDir::toNativeSeparators(path)));
            } else {
                report(QStringLiteral("Mivaro: the settings file %1 could not be read; it was kept as "
                                      "%2 and Mivaro starts with empty settings for it")
                           .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside)));
            }
        } else {
            domain.values = std::move(parsed.values);
            domain.unknown = std::move(parsed.unknown);
            domain.onDisk = bytes;
        }
    }
    queueSyncLocked();  // watch the new domain's file
    return *domains.insert(name, std::move(domain));
}

void Defaults::Private::markDirtyLocked(Domain& domain, const QString& name)
{
    ++domain.serial;
    domain.dirty = true;
    dirtyNames.insert(name);
    ++requested;
    wake.notify_one();
}

void Defaults::Private::queueSyncLocked()
{
    if (syncQueued || quitting)
        return;
    syncQueued = true;
    QMetaObject::invokeMethod(q, [this] { sync(); }, Qt::QueuedConnection);
}

void Defaults::Private::announce(const QString& domain, const QStringList& keys)
{
    if (keys.isEmpty())
        return;
    if (QThread::currentThread() == q->thread()) {
        for (const QString& key : keys)
            Q_EMIT q->valueChanged(domain, key);
        return;
    }
    QMetaObject::invokeMethod(
        q,
        [q = q, domain, keys] {
            for (const QString& key : keys)
                Q_EMIT q->valueChanged(domain, key);
        },
        Qt::QueuedConnection);
}

void Defaults::Private::change(const QString& domainName, const QString& key, const std::optional<QVariant>& value)
{
    bool changed = false;
    {
        std::lock_guard lock(mutex);
        Domain& domain = loadedLocked(domainName);
        const bool hadUnknown = domain.unknown.contains(key);
        domain.unknown.remove(key);
        auto it = domain.values.find(key);
        if (!value) {
            if (it != domain.values.end()) {
                domain.values.erase(it);
                changed = true;
            }
        } else if (it == domain.values.end() || !DefaultsCodec::sameValue(*it, *value)) {
            domain.values.insert(key, *value);
            changed = true;
        }
        if (changed || hadUnknown)
            markDirtyLocked(domain, domainName);
    }
    if (changed)
        announce(domainName, {key});
}

// The worker: writes changed domains (a burst of changes becomes one write) and re-reads
// files that another process may have changed. Never waits for the object's thread.
void Defaults::Private::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || urgent || !dirtyNames.isEmpty() || !reloads.isEmpty(); });

        if (!dirtyNames.isEmpty()) {
            if (!urgent && !stopping)
                wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopping || urgent; });
            std::vector<Job> jobs;
            for (const QString& name : std::as_const(dirtyNames)) {
                Domain& domain = domains[name];
                domain.dirty = false;
                domain.writing = true;
                jobs.push_back({name, pathOf(name), domain.values, domain.unknown, domain.writable});
            }
            dirtyNames.clear();
            urgent = false;
            const quint64 target = requested;
            const QString base = folder;

            lock.unlock();
            const bool hadFolder = QFileInfo::exists(base);
            std::vector<QByteArray> results(jobs.size());
            writeJobs(jobs, results);
            const bool madeFolder = !hadFolder && QFileInfo::exists(base);
            lock.lock();

            for (size_t i = 0; i < jobs.size(); ++i) {
                Domain& domain = domains[jobs[i].name];
                domain.writing = false;
                if (!results[i].isNull()) {
                    domain.onDisk = results[i];
                    domain.lastWriteError.clear();
                }
            }
            completed = target;
            written.notify_all();
            if (madeFolder)
                queueSyncLocked();
            continue;
        }
        urgent = false;

        if (!reloads.isEmpty() && !stopping) {
            readReloads(lock);
            continue;
        }
        if (stopping)
            return;
    }
}

void Defaults::Private::writeJobs(const std::vector<Job>& jobs, std::vector<QByteArray>& results)
{
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        if (!job.writable)
            continue;
        const QString& path = job.path;
        const QByteArray bytes = DefaultsCodec::serializeDomain(job.values, job.unknown);
        const std::optional<QString> error = saveFile(path, bytes);
        if (!error) {
            results[i] = bytes;
            continue;
        }
        // One line per new failure, not one per change.
        std::unique_lock lock(mutex);
        Domain& domain = domains[job.name];
        const bool fresh = domain.lastWriteError != *error;
        domain.lastWriteError = *error;
        lock.unlock();
        if (fresh)
            report(QStringLiteral("Mivaro: the settings file %1 could not be written: %2")
                       .arg(QDir::toNativeSeparators(path), *error));
    }
}

// Called on the worker with the lock held; drops it while touching the disk.
void Defaults::Private::readReloads(std::unique_lock<std::mutex>& lock)
{
    const QHash<QString, quint64> batch = std::exchange(reloads, {});
    QHash<QString, QString> paths;
    for (auto it = batch.begin(); it != batch.end(); ++it)
        paths.insert(it.key(), pathOf(it.key()));
    lock.unlock();
    for (auto it = batch.begin(); it != batch.end(); ++it) {
        const QString path = paths.value(it.key());
        QByteArray bytes;  // null: no file
        std::variant<QByteArray, RegularFile::Refusal> read = RegularFile::contents(path, largestSettingsFile);
        if (QByteArray* contents = std::get_if<QByteArray>(&read)) {
            bytes = contents->isNull() ? QByteArray("") : std::move(*contents);
        } else if (std::get<RegularFile::Refusal>(read).kind != RegularFile::Refusal::Kind::Missing) {
            // There but unreadable for now, or no file to read (a FIFO would hold this
            // thread for ever): keep what we have; our next write takes the place back.
            continue;
        }
        bool hadSettings = false;
        bool seenBefore = false;  // one change often wakes the watch twice
        {
            std::lock_guard guard(mutex);
            Domain& domain = domains[it.key()];
            if (bytes == domain.onDisk && bytes.isNull() == domain.onDisk.isNull())
                continue;  // our own write, or nothing new
            hadSettings = !domain.values.isEmpty() || !domain.unknown.isEmpty();
            // QByteArray counts null and empty as equal: an emptied file is not "seen"
            // when nothing broken was ever seen.
            seenBefore = !bytes.isNull() && !domain.lastBroken.isNull() && bytes == domain.lastBroken;
        }
        Parsed parsed = DefaultsCodec::parseDomain(bytes);
        const bool emptied = !bytes.isNull() && bytes.trimmed().isEmpty() && hadSettings;
        if (emptied || parsed.broken) {
            std::lock_guard guard(mutex);
            domains[it.key()].lastBroken = bytes;
        }
        if (emptied) {
            // What a torn write or a full disk leaves: not a user's wish to forget
            // every setting. Treated as broken, with nothing worth keeping aside.
            parsed.broken = true;
            if (!seenBefore)
                report(QStringLiteral("Mivaro: the settings file %1 was emptied; Mivaro writes back the settings it had")
                           .arg(QDir::toNativeSeparators(path)));
        } else if (parsed.broken && !seenBefore) {
            // Kept aside at once, before any write of ours could replace it.
            const QString aside = BrokenFile::keepAside(path, bytes);
            if (aside.isEmpty())
                report(QStringLiteral("Mivaro: the settings file %1 was changed and could not be read; "
                                      "Mivaro keeps its settings")
                           .arg(QDir::toNativeSeparators(path)));
            else
                report(QStringLiteral("Mivaro: the settings file %1 was changed and could not be read; it "
                                      "was kept as %2 and Mivaro writes back the settings it had")
                           .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside)));
        }
        QMetaObject::invokeMethod(
            q, [this, name = it.key(), serial = it.value(), bytes, parsed] { applyReload(name, serial, bytes, parsed); },
            Qt::QueuedConnection);
    }
    lock.lock();
}

// On the object's thread: takes in what another process wrote, unless a change of ours
// came after the read (our write is on its way and wins).
void Defaults::Private::applyReload(const QString& name, quint64 serial, const QByteArray& bytes, const Parsed& parsed)
{
    QStringList changed;
    {
        std::lock_guard lock(mutex);
        auto it = domains.find(name);
        if (it == domains.end())
            return;
        Domain& domain = *it;
        if (domain.serial != serial || domain.dirty || domain.writing)
            return;
        if (bytes == domain.onDisk && bytes.isNull() == domain.onDisk.isNull())
            return;
        if (parsed.broken) {
            domain.onDisk = QByteArray();
            markDirtyLocked(domain, name);
            return;
        }
        for (auto old = domain.values.begin(); old != domain.values.end(); ++old) {
            auto now = parsed.values.find(old.key());
            if (now == parsed.values.end() || !DefaultsCodec::sameValue(*old, *now))
                changed.append(old.key());
        }
        for (auto now = parsed.values.begin(); now != parsed.values.end(); ++now)
            if (!domain.values.contains(now.key()))
                changed.append(now.key());
        domain.values = parsed.values;
        domain.unknown = parsed.unknown;
        domain.onDisk = bytes;
    }
    announce(name, changed);
}

// On the object's thread: watches the folder (or, until it exists, the nearest folder above
// it) and the files of the loaded domains, and asks for every loaded domain to be re-read.
// Files are replaced by rename, which only the folder's watch sees; the file watches catch
// editors that write in place.
void Defaults::Private::sync()
{
    QStringList names;
    {
        std::lock_guard lock(mutex);
        syncQueued = false;
        if (quitting)
            return;
        names = domains.keys();
    }
    if (!watcher) {
        // The watcher lives on the main thread with the object; a store made elsewhere
        // (before it is moved there) starts watching once it is.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread() || q->thread() != app->thread())
            return;
        watcher = new QFileSystemWatcher(q);
        QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, q, [this] { sync(); });
        QObject::connect(watcher, &QFileSystemWatcher::fileChanged, q, [this] { sync(); });
        QObject::connect(app, &QCoreApplication::aboutToQuit, q, [this] {
            q->flush();
            // Nothing to watch once the application is ending; the watcher must go while
            // the event loop it hangs on still exists.
            {
                std::lock_guard lock(mutex);
                quitting = true;
            }
            delete watcher;
            watcher = nullptr;
        });
    }

    QStringList wanted;
    QString directory = folder;
    while (!QFileInfo(directory).isDir()) {
        const QString parent = QFileInfo(directory).absolutePath();
        if (parent == directory)
            break;
        directory = parent;
    }
    wanted.append(directory);
    for (const QString& name : std::as_const(names))
        if (QFileInfo::exists(pathOf(name)))
            wanted.append(pathOf(name));

    const QStringList watchedDirectories = watcher->directories();
    for (const QString& d : watchedDirectories)
        if (d != directory)
            watcher->removePath(d);
    QStringList missing;
    const QStringList watchedFiles = watcher->files();
    for (const QString& path : watchedFiles)
        if (!wanted.contains(path))
            watcher->removePath(path);  // a folder moved from (moveTo)
    for (const QString& path : std::as_const(wanted))
        if (!watchedDirectories.contains(path) && !watchedFiles.contains(path))
            missing.append(path);
    if (!missing.isEmpty())
        watcher->addPaths(missing);

    std::lock_guard lock(mutex);
    for (const QString& name : std::as_const(names)) {
        const Domain& domain = domains[name];
        if (!domain.dirty && !domain.writing)
            reloads.insert(name, domain.serial);
    }
    if (!reloads.isEmpty())
        wake.notify_one();
}

Defaults::Defaults(const QString& folder, QObject* parent) : QObject(parent), d(std::make_unique<Private>())
{
    d->q = this;
    d->folder = folder.isEmpty() ? AppFolders::settingsFolder() : QDir::cleanPath(QDir(folder).absolutePath());
    d->worker = std::thread([this] { d->run(); });
    d->sync();
}

Defaults::~Defaults()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
        d->quitting = true;
        d->wake.notify_one();
    }
    d->worker.join();  // writes what is pending first
    if (d->watcher && !QCoreApplication::instance()) {
        // Past the application's end its event loop is gone, and so is the watcher's
        // notifier's home; let the process take it down.
        d->watcher->setParent(nullptr);
        d->watcher = nullptr;
    }
}

template <>
Defaults& SharedInstance<Defaults>::fallback()
{
    static Defaults builtIn;
    static const bool onMainThread = [] {
        // Its signals belong on the main thread, whoever asked first.
        QCoreApplication* app = QCoreApplication::instance();
        if (app && builtIn.thread() != app->thread())
            builtIn.moveToThread(app->thread());
        return true;
    }();
    Q_UNUSED(onMainThread);
    return builtIn;
}

QString Defaults::folder() const
{
    std::lock_guard lock(d->mutex);
    return d->folder;
}

void Defaults::moveTo(const QString& folder)
{
    // What the old folder is owed goes there first.
    flush();
    QHash<QString, QStringList> changed;
    {
        std::lock_guard lock(d->mutex);
        d->folder = QDir::cleanPath(QDir(folder).absolutePath());
        const QStringList names = d->domains.keys();
        for (const QString& name : names) {
            const Private::Domain old = d->domains.take(name);
            d->dirtyNames.remove(name);
            Private::Domain& now = d->loadedLocked(name);
            // A re-read of the old folder's file still on its way finds another serial and is dropped.
            now.serial = old.serial + 1;
            QStringList& keys = changed[name];
            for (auto value = old.values.begin(); value != old.values.end(); ++value) {
                auto found = now.values.find(value.key());
                if (found == now.values.end() || !DefaultsCodec::sameValue(*value, *found))
                    keys.append(value.key());
            }
            for (auto value = now.values.begin(); value != now.values.end(); ++value)
                if (!old.values.contains(value.key()))
                    keys.append(value.key());
        }
        d->queueSyncLocked();  // the new folder's files watched, the old ones no more
    }
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        d->announce(it.key(), it.value());
}

QString Defaults::fileOf(const QString& domain) const { return d->pathOf(domain); }

QVariant Defaults::value(const QString& key) const
{
    std::lock_guard lock(d->mutex);
    const Values& app = d->loadedLocked(applicationDomain).values;
    if (auto it = app.constFind(key); it != app.constEnd())
        return *it;
    return d->loadedLocked(globalDomain).values.value(key);
}

bool Defaults::exists(const QString& key) const { return value(key).isValid(); }

std::optional<bool> Defaults::boolValue(const QString& key) const { return valueAs<bool>(value(key)); }
std::optional<qint64> Defaults::integerValue(const QString& key) const { return valueAs<qint64>(value(key)); }
std::optional<double> Defaults::doubleValue(const QString& key) const { return valueAs<double>(value(key)); }
std::optional<QString> Defaults::stringValue(const QString& key) const { return valueAs<QString>(value(key)); }
std::optional<QByteArray> Defaults::dataValue(const QString& key) const { return valueAs<QByteArray>(value(key)); }
std::optional<QVariantList> Defaults::arrayValue(const QString& key) const { return valueAs<QVariantList>(value(key)); }
std::optional<QVariantMap> Defaults::dictionaryValue(const QString& key) const { return valueAs<QVariantMap>(value(key)); }

void Defaults::setBool(const QString& key, bool value) { d->change(applicationDomain, key, QVariant(value)); }
void Defaults::setInteger(const QString& key, qint64 value) { d->change(applicationDomain, key, QVariant(value)); }
void Defaults::setDouble(const QString& key, double value) { d->change(applicationDomain, key, QVariant(value)); }
void Defaults::setString(const QString& key, const QString& value) { d->change(applicationDomain, key, QVariant(value)); }
void Defaults::setData(const QString& key, const QByteArray& value) { d->change(applicationDomain, key, QVariant(value)); }
void Defaults::setArray(const QString& key, const QVariantList& value) { setValueIn(applicationDomain, key, value); }
void Defaults::setDictionary(const QString& key, const QVariantMap& value) { setValueIn(applicationDomain, key, value); }
void Defaults::remove(const QString& key) { d->change(applicationDomain, key, std::nullopt); }

QString Defaults::keepValueAside(const QString& domain, const QString& key, const QByteArray& bytes) const
{
    const QString base = folder();
    if (!AppFolders::ensureFolder(base))
        return {};
    return BrokenFile::keepAside(base + QLatin1Char('/') + domain + QLatin1Char('.') + key, bytes);
}

QVariant Defaults::valueIn(const QString& domain, const QString& key) const
{
    std::lock_guard lock(d->mutex);
    return d->loadedLocked(domain).values.value(key);
}

void Defaults::setValueIn(const QString& domain, const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        d->change(domain, key, std::nullopt);
        return;
    }
    auto n = DefaultsCodec::normalized(value);
    if (!n) {
        qWarning("Defaults: a value of type %s cannot be stored (key %s)", value.metaType().name(),
                 qPrintable(key));
        return;
    }
    d->change(domain, key, n);
}

QVariantMap Defaults::domain(const QString& name) const
{
    std::lock_guard lock(d->mutex);
    const Values& values = d->loadedLocked(name).values;
    QVariantMap map;
    for (auto it = values.begin(); it != values.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void Defaults::setDomain(const QString& name, const QVariantMap& contents)
{
    Values values;
    for (auto it = contents.begin(); it != contents.end(); ++it) {
        if (auto n = DefaultsCodec::normalized(it.value()))
            values.insert(it.key(), *n);
        else
            qWarning("Defaults: a value of type %s cannot be stored (key %s)", it.value().metaType().name(),
                     qPrintable(it.key()));
    }

    QStringList changed;
    {
        std::lock_guard lock(d->mutex);
        Private::Domain& domain = d->loadedLocked(name);
        for (auto old = domain.values.begin(); old != domain.values.end(); ++old) {
            auto now = values.find(old.key());
            if (now == values.end() || !DefaultsCodec::sameValue(*old, *now))
                changed.append(old.key());
        }
        for (auto now = values.begin(); now != values.end(); ++now)
            if (!domain.values.contains(now.key()))
                changed.append(now.key());
        if (!changed.isEmpty() || !domain.unknown.isEmpty()) {
            domain.values = std::move(values);
            domain.unknown = QJsonObject();
            d->markDirtyLocked(domain, name);
        }
    }
    d->announce(name, changed);
}

void Defaults::flush()
{
    std::unique_lock lock(d->mutex);
    const quint64 target = d->requested;
    if (d->completed >= target)
        return;
    d->urgent = true;
    d->wake.notify_one();
    d->written.wait(lock, [&] { return d->completed >= target; });
}
