#include "SwitchSound.h"

#include "platform/files/AppFolders.h"
#include "platform/files/Defaults.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SaveFile.h"
#include "platform/time/YieldingWork.h"
#include "radio/TickSound.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Length of the fade that ends a cut custom sound.
constexpr double fadeSeconds = 0.15;

QString customPath(const QString& extension) { return AppFolders::applicationPath(QStringLiteral("switch.") + extension); }

// The last n frames fall linearly to a silent last sample.
void fadeOutEnd(PcmBuffer& buffer)
{
    const qsizetype frames = buffer.frameCount();
    const qsizetype n = std::min(qsizetype(buffer.sampleRate * fadeSeconds), frames);
    for (qsizetype j = 0; j < n; ++j) {
        const float gain = float(j) / float(n);
        for (int c = 0; c < buffer.channelCount; ++c)
            buffer.samples[size_t((frames - 1 - j) * buffer.channelCount + c)] *= gain;
    }
}

} // namespace

SwitchSound& SwitchSound::shared()
{
    static SwitchSound instance;
    return instance;
}

SwitchSound::SwitchSound()
    : m_buffer(chooseBuffer())
{
}

double SwitchSound::volume()
{
    const double v = Defaults::standard().doubleValue(volumeKey).value_or(1.0);
    if (std::isnan(v))
        return 1.0;
    return v <= 0.0 ? 0.0 : v > 1.0 ? 1.0 : v;
}

const QStringList& SwitchSound::allowedExtensions()
{
    static const QStringList extensions{QStringLiteral("wav"), QStringLiteral("aiff"), QStringLiteral("aif"),
                                        QStringLiteral("m4a"), QStringLiteral("mp3"),  QStringLiteral("caf"),
                                        QStringLiteral("aac"), QStringLiteral("flac")};
    return extensions;
}

const QStringList& SwitchSound::allowedTypes()
{
    static const QStringList types = [] {
        QMimeDatabase database;
        QStringList names;
        for (const QString& extension : allowedExtensions()) {
            const QMimeType type = database.mimeTypeForFile(QStringLiteral("switch.") + extension, QMimeDatabase::MatchExtension);
            if (type.isValid() && !type.isDefault() && !names.contains(type.name()))
                names.append(type.name());
        }
        return names;
    }();
    return types;
}

std::optional<QString> SwitchSound::customFileURL()
{
    for (const QString& extension : allowedExtensions()) {
        const QString path = customPath(extension);
        if (QFileInfo::exists(path))
            return path;
    }
    return std::nullopt;
}

bool SwitchSound::usesCustom()
{
    return customFileURL().has_value() && Defaults::standard().boolValue(customKey).value_or(true);
}

std::optional<PcmBuffer> SwitchSound::loadFile(const QString& path)
{
    using namespace SoundBuffer;
    const std::optional<FileFormat> probed = probeFile(path);
    if (probed && probed->channelCount > 2)
        return std::nullopt;
    // A header we can't read leaves the decoder to find out; stereo keeps both sides of either kind.
    const FileFormat format = probed.value_or(FileFormat{Container::Unknown, synthesisRate, 2});
    // One frame past the limit tells whether the file was cut.
    std::optional<PcmBuffer> buffer = readFile(path, format, qsizetype(format.sampleRate * customSeconds) + 1);
    if (!buffer || buffer->frameCount() == 0 || buffer->channelCount > 2)
        return std::nullopt;

    const qsizetype limit = qsizetype(buffer->sampleRate * customSeconds);
    if (buffer->frameCount() > limit) {
        buffer->samples.resize(size_t(limit * buffer->channelCount));
        fadeOutEnd(*buffer);
    }
    return buffer;
}

PcmBuffer SwitchSound::synthesizeClunk(const SoundBuffer::Noise& noise)
{
    // Each term in double precision, the mix in single precision.
    constexpr double twoPi = 2.0 * std::numbers::pi;
    PcmBuffer buffer{SoundBuffer::synthesisRate, 1, std::vector<float>(size_t(clunkFrames))};
    float prev = 0.0f;
    for (qsizetype i = 0; i < clunkFrames; ++i) {
        const double t = double(i) / double(SoundBuffer::synthesisRate);
        const double e = std::exp(-t / 0.012);
        // The pitch falls from 160 toward 85 Hz; it multiplies t directly, not integrated.
        const float body = float(0.55 * std::sin(twoPi * (85.0 + 75.0 * e) * t) * std::exp(-t / 0.028));
        const float u1 = noise();
        const float click = float(0.7 * (double(u1) - 0.85 * double(prev)) * std::exp(-t / 0.0011));
        const float ring1 = float(0.1 * std::sin(18535.39665617978 * t) * e);
        const float ring2 = float(0.06 * std::sin(27646.01535159018 * t) * std::exp(-t / 0.006));
        float a = body + click + ring1 + ring2;
        float thump = 0.0f;
        // The second impact, 62 ms later.
        const double w = t - 0.062;
        if (w >= 0.0) {
            const float u2 = noise();
            a += float(0.38 * (double(u2) - 0.85 * double(u1)) * std::exp(-w / 0.0008));
            a += float(0.07 * std::sin(23247.78563656447 * w) * std::exp(-w / 0.008));
            thump = float(0.18 * std::sin(1319.4689145077132 * w) * std::exp(-w / 0.01));
            prev = u2;
        } else {
            prev = u1;
        }
        buffer.samples[size_t(i)] = 0.5f * std::tanh(1.3f * (a + thump));
    }
    return buffer;
}

std::shared_ptr<const PcmBuffer> SwitchSound::chooseBuffer()
{
    if (usesCustom()) {
        if (std::optional<PcmBuffer> custom = loadFile(*customFileURL()))
            return std::make_shared<const PcmBuffer>(std::move(*custom));
    }
    return std::make_shared<const PcmBuffer>(synthesizeClunk());
}

bool SwitchSound::importCustom(const QString& path)
{
    const std::optional<ImportedFile> file = importFile(path, hasImported());
    if (!file)
        return false;
    const bool complete = finishImport(*file);
    shared().reload();
    return complete;
}

std::optional<SwitchSound::ImportedFile> SwitchSound::importFile(const QString& path, bool earlierImport)
{
    const QFileInfo chosen(path);
    const QString extension = chosen.suffix().toLower();
    if (!allowedExtensions().contains(extension) || !loadFile(path))
        return std::nullopt;

    ImportedFile file{chosen.fileName()};
    const QString destination = customPath(extension);
    const QString canonical = chosen.canonicalFilePath();
    if (QFileInfo::exists(destination) && canonical == QFileInfo(destination).canonicalFilePath()) {
        file.alreadyInPlace = true;
        return file;
    }

    // The new sound takes the old one's place in one step, so no failure from here
    // on leaves the folder without a sound.
    const std::optional<QByteArray> bytes = RegularFile::read(path, SoundBuffer::maxFileBytes);
    if (!bytes || saveFile(destination, *bytes).has_value())
        return std::nullopt;

    // Files from an earlier import are ours to delete; others were put there by
    // hand and go to the Trash.
    for (const QString& other : allowedExtensions()) {
        const QString otherPath = customPath(other);
        if (other == extension || !QFileInfo::exists(otherPath))
            continue;
        if (!(earlierImport ? QFile::remove(otherPath) : QFile::moveToTrash(otherPath)))
            file.removedAll = false;
    }
    return file;
}

bool SwitchSound::hasImported()
{
    return Defaults::standard().stringValue(nameKey).has_value();
}

bool SwitchSound::finishImport(const ImportedFile& file)
{
    Defaults& defaults = Defaults::standard();
    if (file.alreadyInPlace) {
        defaults.setBool(customKey, true);
        return true;
    }
    // The stored file is from an import now, even when an old one stayed behind.
    defaults.setString(nameKey, file.fileName);
    if (file.removedAll)
        defaults.setBool(customKey, true);
    return file.removedAll;
}

void SwitchSound::reload()
{
    m_output.stop();
    m_buffer = chooseBuffer();
}

void SwitchSound::reloadInBackground(QObject* context, std::function<void()> ready)
{
    const quint64 reload = ++m_lastReload;
    // The sound outlives every reload: it is swapped in whether or not the context is still there.
    // Decoded on the yielding thread: the main thread keeps its core meanwhile.
    YieldingWork::run(nullptr, [] { return chooseBuffer(); },
                      [this, reload, guard = QPointer<QObject>(context), bound = context != nullptr,
                       ready = std::move(ready)](std::shared_ptr<const PcmBuffer> buffer) {
                          if (reload == m_lastReload) {
                              m_output.stop();
                              m_buffer = std::move(buffer);
                          }
                          if (ready && (!bound || guard))
                              ready();
                      });
}

bool SwitchSound::play() { return m_output.play(m_buffer, volume()); }

void prewarmSounds()
{
    BackgroundWork::pool().start([] {
        // First, and at the worker's own priority, which the thread made inherits.
        SoundOutput::makeThreadAhead();
        YieldingWork::makeThreadAhead();
        QThread* thread = QThread::currentThread();
        const QThread::Priority priority = thread->priority();
        thread->setPriority(QThread::LowPriority);
        TickSound::shared();
        SwitchSound::shared();
        thread->setPriority(priority == QThread::InheritPriority ? QThread::NormalPriority : priority);
    });
}
