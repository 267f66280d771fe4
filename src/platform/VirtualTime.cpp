#include "VirtualTime.h"
