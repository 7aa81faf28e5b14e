// A host application in miniature, for end-to-end tests: it opens an effect
// through its entry point, drives it only through the record's entry
// functions, and records every request the effect sends back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "host/EffectOpcode.h"
#include "host/EffectRecord.h"
#include "host/HostOpcode.h"

struct HostRequest {
    EffectRecord* record;
    std::int32_t opcode;
    std::int32_t index;
    std::intptr_t value;
    void* ptr;
    float opt;
};

// Where the effect comes from: linked into the test program (pluginMain), or
// the built module Stipple.dll loaded as a host loads it.
enum class EffectSource { Linked, Module };
EffectSource defaultEffectSource();

// The entry point of the chosen source; null when the module cannot be loaded.
using EffectEntry = EffectRecord* (*)(HostCallback);
EffectEntry effectEntry(EffectSource source);

class TestHost {
  public:
    explicit TestHost(EffectSource source = defaultEffectSource());
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Answers: a fixed result per opcode (VersionQuery kHostVersion unless set),
    // or a handler that decides every answer.
    void answer(HostOpcode opcode, std::intptr_t result);
    void answerWith(std::function<std::intptr_t(const HostRequest&)> handler);

    std::vector<HostRequest> requests() const;
    std::vector<HostRequest> requestsWith(HostOpcode opcode) const;
    void clearRequests();

    // Calls the entry point with this host's callback.
    EffectRecord* open();
    // CloseInstance through the dispatch entry; the record is gone afterwards.
    std::intptr_t close(EffectRecord* record);

    static std::intptr_t dispatch(EffectRecord* record, std::int32_t opcode, std::int32_t index = 0,
                                  std::intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
    static std::intptr_t dispatch(EffectRecord* record, EffectOpcode opcode, std::int32_t index = 0,
                                  std::intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
    static void setParameter(EffectRecord* record, std::int32_t index, float value);
    static float getParameter(EffectRecord* record, std::int32_t index);
    static void processOverwriting(EffectRecord* record, float** inputs, float** outputs,
                                   std::int32_t frames);
    static void processAccumulating(EffectRecord* record, float** inputs, float** outputs,
                                    std::int32_t frames);

    // The plain callback function handed to effects; it records into the
    // TestHost that currently exists (one at a time).
    static HostCallback callback();

  private:
    static std::intptr_t onRequest(EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                   std::intptr_t value, void* ptr, float opt);

    EffectSource source;
    mutable std::mutex mutex; // requests may arrive from the audio thread too
    std::vector<HostRequest> log;
    std::map<std::int32_t, std::intptr_t> answers;
    std::function<std::intptr_t(const HostRequest&)> handler;
};
