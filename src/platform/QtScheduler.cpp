#include "QtScheduler.h"
