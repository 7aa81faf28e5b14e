// The bundle's three Turtle files, written from the plug-in table, the port
// table and what the effect answers.
#pragma once

#include <string>

#include "lv2/turtle/EffectFacts.h"

// manifest.ttl: both plug-ins with their binary and their presets.
std::string manifestTurtle(const EffectFacts& facts, const std::string& binary);
// stipple.ttl: the plug-ins and their ports.
std::string pluginsTurtle(const EffectFacts& facts);
// presets.ttl: the effect's programs as presets of both plug-ins.
std::string presetsTurtle(const EffectFacts& facts);

inline constexpr char pluginsFile[] = "stipple.ttl";
inline constexpr char presetsFile[] = "presets.ttl";
