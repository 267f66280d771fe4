#include "Station.h"
