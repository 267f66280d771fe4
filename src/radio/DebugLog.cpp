#include "DebugLog.h"
