// The two plug-ins of the bundle and the facts that their Turtle files and
// their code share: URIs, port layout, state keys. The Turtle files are
// written from this table, so the two cannot drift apart.
#pragma once

#include <cstdint>

struct AudioPortName {
    const char* symbol;
    const char* name;
};

struct Lv2Plugin {
    const char* uri;
    const char* nameSuffix; // after the product name: "Stipple Mono"
    std::uint32_t channels; // audio inputs, and as many outputs
    AudioPortName inputs[2];
    AudioPortName outputs[2];
};

inline constexpr Lv2Plugin lv2Plugins[] = {
    {"https://varnholt.example/lv2/stipple",
     "",
     2,
     {{"in_left", "Left in"}, {"in_right", "Right in"}},
     {{"out_left", "Left out"}, {"out_right", "Right out"}}},
    {"https://varnholt.example/lv2/stipple-mono", " Mono", 1, {{"in", "In"}, {}}, {{"out", "Out"}, {}}},
};

// Ports: the control ports first (ControlPorts.h), then the audio inputs,
// then the audio outputs.
inline constexpr std::uint32_t controlPortCount = 3;

constexpr std::uint32_t inputPort(std::uint32_t channel)
{
    return controlPortCount + channel;
}

constexpr std::uint32_t outputPort(const Lv2Plugin& plugin, std::uint32_t channel)
{
    return controlPortCount + plugin.channels + channel;
}

constexpr std::uint32_t portCount(const Lv2Plugin& plugin)
{
    return controlPortCount + 2 * plugin.channels;
}

// The keys of the saved state: the effect's bank chunk (all four programs,
// names included) and its current program number.
inline constexpr char bankKeyUri[] = "https://varnholt.example/lv2/stipple#bank";
inline constexpr char programKeyUri[] = "https://varnholt.example/lv2/stipple#program";
