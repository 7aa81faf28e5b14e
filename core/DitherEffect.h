// The plug-in's effect: the one object a host creates through the module's
// entry point and drives through the record. It owns the parameter set, the
// program storage, the block processor and, where the platform has windows,
// the editor.
//
// Threads: everything here runs on the host's user-interface thread except
// the two process operations (audio thread; they allocate nothing, take no
// lock and make no system call, apart from rebuilding the processor for a
// call longer than the block size) and setParameterValue and
// getParameterValue, which may arrive on either thread. The configuration
// (activate, sample rate, block size, arrangement) is changed only while no
// audio call runs; parameters, programs and chunks may change at any time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/ChunkLayout.h"
#include "core/DitherParameterSet.h"
#include "core/ProgramStorage.h"
#include "dsp/BlockProcessor.h"
#include "host/ExtendedEffectBase.h"

class EditorLink;

class DitherEffect : public ExtendedEffectBase {
  public:
    static constexpr std::int32_t kProgramCount = kDitherProgramCount;
    // Characters K, O, R, V from the most significant byte.
    static constexpr std::int32_t kEffectId = 0x4B4F5256;

    explicit DitherEffect(HostCallback hostCallback);
    // UI thread, after CloseInstance: waits for a running audio call to end.
    ~DitherEffect() override;

    // Either thread; must not allocate or lock.
    void setParameterValue(std::int32_t index, float value) override;
    float getParameterValue(std::int32_t index) override;

    // Audio thread: allocate nothing, lock nothing (see above for the one
    // exception).
    void processAccumulating(float** inputs, float** outputs, std::int32_t frameCount) override;
    void processOverwriting(float** inputs, float** outputs, std::int32_t frameCount) override;

    // UI thread, through the opcodes.
    void selectProgram(std::int32_t program) override;
    void renameProgram(char* text) override;
    void writeProgramName(char* text) override;
    void writeParameterUnit(std::int32_t index, char* text) override;
    void writeParameterText(std::int32_t index, char* text) override;
    void writeParameterName(std::int32_t index, char* text) override;
    std::int32_t exportChunk(void** dataOut, bool singleProgram) override;
    std::int32_t importChunk(void* data, std::int32_t byteCount, bool singleProgram) override;
    void applySampleRate(float rate) override;
    void applyBlockSize(std::int32_t frames) override;
    // Rebuilds the processor when the pins, the arrangement, the sample rate
    // or the block size changed since the last activate. deactivate stays
    // the base's: the processor stays, and audio calls after it are
    // processed as before.
    void activate() override;
    bool parameterFromText(std::int32_t index, char* text) override;
    std::int32_t pluginCategory() override;
    bool applySpeakerArrangement(void* input, void* output) override;
    bool writeVendorString(char* text) override;

    // The effect's own operations, in slot order. UI thread, except
    // rebuildProcessor and createProcessor, which an audio call longer than
    // the block size also reaches.
    virtual std::int32_t initialize();
    virtual void createEditor();
    virtual void createProcessor(std::int32_t inputs, std::int32_t sampleRate, std::int32_t outputs);
    virtual void rebuildProcessor();
    virtual void forwardInfoLines(const char* first, const char* second, const char* third);
    virtual void storeProgram(std::int32_t program);
    virtual void loadProgram(std::int32_t program);
    virtual void loadFactoryBank();

    std::int32_t countActiveInputs();
    std::int32_t countActiveOutputs();

  protected:
    std::int32_t countConnected(std::int32_t declared, bool outputs);
    void runAudioCall(float** inputs, float** outputs, std::int32_t frameCount, bool accumulate);
    // The values of a program just loaded, shown in the editor if there is one.
    void showLoadedProgram(std::int32_t program);

    std::atomic<bool> busy{false}; // set while an audio call runs; destruction waits on it
    std::unique_ptr<DitherParameterSet> parameters;
    // The editor's face for what the effect tells it; the editor itself is
    // owned through editor. Null where the platform has no editor.
    EditorLink* editorLink = nullptr;
    std::unique_ptr<ProgramStorage> programs; // lays out and holds the four programs
    std::unique_ptr<BlockProcessor> processor;
    // The block size and sample rate before their latest change. activate
    // sets them to the current values, so it rebuilds while one of them
    // differs: after any change since the last activate (and always for a
    // rate that is not a number, which equals nothing).
    std::int32_t previousBlockSize = 0;
    float previousSampleRate = 0.0f;
    bool rebuildRequested = false; // by a new arrangement, for the next activate
    // The channels the processor is built for.
    std::int32_t activeInputs = 2;
    std::int32_t activeOutputs = 2;
    bool processorReady = false; // a processor exists and has its parameters
};
