#pragma once

#include "platform/sound/AudioOutput.h"
#include "radio/SoundBuffer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The clunk heard when a station is tuned, or the user's own short sound in its
// place. One shared instance, made on first use from any thread (a second caller
// waits for the first); plays, reloads and imports come from the main thread.
class SwitchSound {
public:
    static inline const QString customKey = QStringLiteral("switchSoundCustom");
    static inline const QString nameKey = QStringLiteral("switchSoundName");
    static inline const QString volumeKey = QStringLiteral("switchVolume");

    // The clunk: 9702 frames (0.22 s) of mono float at 44 100 Hz.
    static constexpr qsizetype clunkFrames = 9702;
    // The longest custom sound that plays; the rest is cut.
    static constexpr double customSeconds = 3.0;

    static SwitchSound& shared();

    // "switchVolume" clamped to 0 … 1; 1 when absent or not a number. Both sounds play at it.
    static double volume();
    // The extensions a custom sound may have, in the order the files are looked for.
    static const QStringList& allowedExtensions();
    // The MIME types of those extensions, in their order, each once: the Sound
    // page's file chooser offers these.
    static const QStringList& allowedTypes();
    // The first "switch.<extension>" in the application folder that exists; none when none does.
    static std::optional<QString> customFileURL();
    // There is a custom file and "switchSoundCustom" is not false.
    static bool usesCustom();

    // The file's first three seconds as a buffer at its own rate and channel
    // count; a cut sound fades out over its last 0.15 s. None when the file can't
    // be read (it is no regular file, or larger than SoundBuffer::maxFileBytes),
    // holds more than two channels or gives no frames.
    static std::optional<PcmBuffer> loadFile(const QString& path);
    // A fresh clunk; the noise in it differs each time unless the noise source is given.
    static PcmBuffer synthesizeClunk(const SoundBuffer::Noise& noise = SoundBuffer::systemNoise);
    // Makes the chosen file the custom sound: copied in as "switch.<extension>",
    // then every other custom file removed. False when the file isn't one the
    // sound can use, or anything fails; the sound in place before stays whole.
    // Both halves below, one after the other on the calling thread.
    static bool importCustom(const QString& path);

    // What the file half of an import did.
    struct ImportedFile {
        QString fileName;          // the chosen file's name
        bool alreadyInPlace = false;  // the chosen file is the custom file itself
        bool removedAll = true;    // every other custom file is gone
    };
    // The file half of an import: the extension check, the decode, the copy and
    // the removal of older custom files (deleted when `earlierImport`, else moved
    // to the Trash). Touches no defaults and no engine, so it runs on any thread;
    // decoding a bad file can take seconds. None when the file isn't one the sound
    // can use or the copy fails.
    static std::optional<ImportedFile> importFile(const QString& path, bool earlierImport);
    // Whether the custom file in place came from an import ("switchSoundName" is
    // stored): the file half's `earlierImport`. Main thread.
    static bool hasImported();
    // The main-thread half: "switchSoundName" and "switchSoundCustom"; the caller
    // then reloads. True when the import is complete.
    static bool finishImport(const ImportedFile& file);

    // Builds the buffer again from the settings and files as they are now, on the
    // calling thread: decoding a file takes as long as its first seconds take.
    void reload();
    // The same with the buffer made on the yielding thread (YieldingWork), and swapped in on the main thread
    // (cutting the sound that plays); then `ready` runs there, unless `context` is
    // gone. When reloads overlap, the last one started gives the buffer. Main thread.
    void reloadInBackground(QObject* context, std::function<void()> ready);
    // Plays the sound once from its start, cutting itself. True only when it started.
    bool play();

    std::shared_ptr<const PcmBuffer> buffer() const { return m_buffer; }

    SwitchSound(const SwitchSound&) = delete;
    SwitchSound& operator=(const SwitchSound&) = delete;

private:
    SwitchSound();
    static std::shared_ptr<const PcmBuffer> chooseBuffer();

    std::shared_ptr<const PcmBuffer> m_buffer;
    SoundOutput m_output;
    quint64 m_lastReload = 0;
};

// Called once at launch before anything else: names the media backend, then
// returns at once while a background thread makes the sound effects' thread and
// the yielding thread (YieldingWork), then the tick and the switch sound.
void prewarmSounds();
