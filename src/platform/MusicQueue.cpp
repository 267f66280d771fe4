#include "MusicQueue.h"
