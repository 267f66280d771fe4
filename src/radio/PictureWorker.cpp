/*
 * Sets up the one-thread pool behind the header's picture runs and empties it on destruction.
 */
#include "PictureWorker.h"

#include "platform/time/BackgroundWork.h"

PictureWorker::PictureWorker()
{
    m_pool.setMaxThreadCount(1);
    BackgroundWork::keepThreads(m_pool);
    m_pool.setObjectName(QStringLiteral("mivaro.pictures"));
}

PictureWorker::~PictureWorker()
{
    // Queued work is dropped before the wait, so destruction waits only for the picture already
    // running.
    m_pool.clear();
    m_pool.waitForDone();
}
