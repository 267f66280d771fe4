#include "ScriptHost.h"
