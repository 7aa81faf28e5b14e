// The effect's three parameters as the tool sets and reports them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PluginHost;

// What the user asked for; anything left unset keeps the effect's own value.
// They are applied in this order: the state chunk, then the program, then
// the single parameters, so that an option always overrides the state.
struct EffectChoices {
    std::optional<std::vector<std::uint8_t>> stateChunk;
    std::optional<std::string> program;
    std::optional<int> wordBits;
    std::optional<bool> lowLevel;
    std::optional<bool> nullGuard;
};

// The settings as the effect reports them once it is set up.
struct EffectSettings {
    int wordBits = 16;
    bool lowLevel = false;
    bool nullGuard = false;
    // The current program's name, when the settings are that program's:
    // empty when a single option changed what the program holds.
    std::string programName;

    // Answers the settings as the effect reports them afterwards. Refuses
    // (ToolError) a program name the effect does not know.
    static EffectSettings apply(PluginHost& host, const EffectChoices& choices);
    static EffectSettings readFrom(PluginHost& host);

    // "16 bit, normal level, NullGuard on", with ' (program "Default")'
    // when the settings are a program's.
    std::string text() const;
    // "16bit-normal-nullguard-on", for file names.
    std::string fileNamePart() const;
    bool sameValues(const EffectSettings& other) const;
};

// The word lengths the effect offers, for checking the user's choice.
bool isWordLength(int bits);
