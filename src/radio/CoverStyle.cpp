#include "CoverStyle.h"
