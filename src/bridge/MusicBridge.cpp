#include "MusicBridge.h"
