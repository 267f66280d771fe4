#include "ReduceMotion.h"
