// What the probe effect and probe editor were asked, in order, and what
// they answer. It lives outside the probes so that it survives their
// destruction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ProbeCall {
    std::string name;
    std::vector<std::intptr_t> args; // integers, booleans and pointers, in argument order
    double number;                   // the float argument, 0 when there is none
};

// The answers every probe operation gives, by result type.
struct ProbeAnswers {
    bool flag;
    std::int32_t integer;
    float level;
    void* pointer;
};

struct ProbeLog {
    ProbeAnswers answers{true, 7, 0.5f, nullptr};
    std::vector<ProbeCall> calls;
    bool effectDestroyed = false;
    bool editorDestroyed = false;

    void note(const char* name, std::vector<std::intptr_t> args = {}, double number = 0.0)
    {
        calls.push_back(ProbeCall{name, std::move(args), number});
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const ProbeCall& call : calls)
            found.push_back(call.name);
        return found;
    }
};

inline std::intptr_t addressOf(const void* pointer)
{
    return reinterpret_cast<std::intptr_t>(pointer);
}
