#include "PictureWorker.h"

PictureWorker::PictureWorker()
{
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(QStringLiteral("mivaro.pictures"));
}

PictureWorker::~PictureWorker()
{
    m_pool.clear();
    m_pool.waitForDone();
}
