#include "ImageFilePanel.h"

namespace {

ImageFilePanel* installedPanel = nullptr;

} // namespace

ImageFilePanel::~ImageFilePanel()
{
    if (installedPanel == this)
        installedPanel = nullptr;
}

ImageFilePanel* ImageFilePanel::shared()
{
    return installedPanel;
}

void ImageFilePanel::setShared(ImageFilePanel* panel)
{
    installedPanel = panel;
}
