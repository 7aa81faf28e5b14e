// What the effect itself answers about its parameters and programs, asked
// through the record: the raw material of the bundle's Turtle files.
#pragma once

#include <string>
#include <vector>

#include "driver/PluginHost.h"
#include "lv2/Lv2Plugins.h"

struct ProgramFacts {
    std::string name;
    int portValues[controlPortCount];
};

struct EffectFacts {
    std::string vendor;
    std::string product; // empty when the effect answers none
    std::string parameterNames[controlPortCount];
    std::vector<std::string> valueTexts[controlPortCount]; // per step of the port
    int defaults[controlPortCount];                        // the effect's values after opening
    std::vector<ProgramFacts> programs;

    // Throws DriverError when the effect's answers do not fit the ports,
    // e.g. a word-length text that names another number of bits.
    static EffectFacts ask(PluginHost& host);
};
