/*
 * Stands the demo library in for a music folder until the folder can be read: each read() checks
 * the folder again, and the first read that can read it builds a MusicFolder, which every later
 * read scans instead of the demo.
 */
#include "AwaitedMusicFolder.h"

#include <QFileInfo>

#include <utility>

AwaitedMusicFolder::AwaitedMusicFolder(QString folder, Kind kind, QString cacheFile, std::shared_ptr<TagReader> reader,
                                       MusicFolder::Report report)
    : m_folder(std::move(folder))
    , m_kind(kind)
    , m_cacheFile(std::move(cacheFile))
    , m_reader(std::move(reader))
    , m_report(std::move(report))
{
}

void AwaitedMusicFolder::setStateReport(MusicFolder::Report report)
{
    m_stateReport = std::move(report);
}

bool AwaitedMusicFolder::canBeRead() const
{
    if (m_folder.isEmpty())
        return false;
    if (m_kind == Kind::Named)
        return QFileInfo(m_folder).isDir();
    return MusicFolder::holdsSong(m_folder, *m_reader);
}

MusicLibrary AwaitedMusicFolder::read()
{
    if (!std::exchange(m_located, true) && m_kind == Kind::Users)
        m_folder = MusicLibrarySource::usersMusicFolder();
    if (!m_music && canBeRead()) {
        m_music = std::make_unique<MusicFolder>(m_folder, m_cacheFile, m_reader, m_report);
        if (m_stateReport)
            m_music->setStateReport(m_stateReport);
        m_demo.reset();
        // Release, paired with isRead()'s acquire, so a thread that sees true also sees what was
        // set before it.
        m_read.store(true, std::memory_order_release);
    }
    if (m_music)
        return m_music->scan();
    if (!m_demo)
        m_demo = demoMusicLibrary();
    return *m_demo;
}

bool AwaitedMusicFolder::keepLength(const QString& file, double seconds)
{
    return m_music && m_music->keepLength(file, seconds);
}
