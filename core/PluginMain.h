// The module's entry point. The module exports it under the name "main";
// it cannot carry that name in C++, where main is the program's start.
#pragma once

#include "host/EffectRecord.h"

extern "C" EffectRecord* pluginMain(HostCallback hostCallback);
