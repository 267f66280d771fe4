/*
 * A destroyed panel clears the shared slot only if the slot still holds it.
 */
#include "ImageFilePanel.h"

ImageFilePanel::~ImageFilePanel()
{
    SharedInstance<ImageFilePanel>::uninstall(*this);
}
