// One instance of an LV2 plug-in of the bundle: one more host of the
// effect's record, driving it through the shared driver. Every sample goes
// through the effect's entry point, its opcodes and its overwriting audio
// entry, so the sound is that of the effect in any other host.
//
// Threads, as LV2 classes them: create, activate, deactivate, restore and
// destruction on the instantiation thread; connect and run on the audio
// thread; save on any thread, possibly during run(). Nothing here throws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include "driver/PluginHost.h"
#include "lv2/HostFeatures.h"
#include "lv2/Lv2Plugins.h"

class StippleInstance {
  public:
    // The host's rate must be a whole positive number of hertz the effect
    // can count in 32 bits.
    static constexpr double lowestRate = 1.0;
    static constexpr double highestRate = 16777216.0; // 2^24: exact as a float

    // Null when the rate is unusable or the effect does not open. Without
    // a URID map the instance runs, but has no state to save or restore.
    static std::unique_ptr<StippleInstance> create(const Lv2Plugin& plugin, double sampleRate,
                                                   const LV2_Feature* const* features) noexcept;

    // Audio thread; a port number the plug-in does not have is ignored.
    void connect(std::uint32_t port, void* data) noexcept;
    void activate() noexcept;
    void deactivate() noexcept;
    // Audio thread: no allocation, no lock, no system call. Control values
    // that changed reach the effect first; a call longer than the announced
    // maximum is cut into pieces of at most that length. With an audio port
    // left unconnected nothing is written.
    void run(std::uint32_t frames) noexcept;

    // The effect's bank chunk and its current program number. Without a
    // URID map at instantiation both answer LV2_STATE_ERR_NO_FEATURE.
    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle) noexcept;
    // Refuses a state that is not the effect's, whole, changing nothing.
    // After a restore the ports are the truth again: the next run() hands
    // every control value to the effect.
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) noexcept;

    StippleInstance(const Lv2Plugin& plugin, float sampleRate, const HostFeatures& features);

  private:
    struct Urids {
        LV2_URID atomChunk;
        LV2_URID atomInt;
        LV2_URID bank;
        LV2_URID program;
    };

    void applyControls() noexcept;
    bool audioConnected() const noexcept;

    const Lv2Plugin& plugin;
    PluginHost host;
    Urids urids;
    int maxBlockFrames;
    // The effect always has two outputs; a mono plug-in gives it this for
    // the second, which the host never sees.
    std::vector<float> spareOutput;
    const float* controls[controlPortCount] = {};
    float applied[controlPortCount] = {}; // normalised values last handed over
    bool applyAll = true;
    const float* inputs[2] = {};
    float* outputs[2] = {};
};
