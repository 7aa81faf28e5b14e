// The base of every effect: it owns the record that the host sees, keeps it
// consistent with the object, turns opcodes 0 to 24 into virtual operations
// with neutral defaults, and sends the basic host requests.
//
// Threads: the host calls the opcodes (and so nearly every operation here)
// on its user-interface thread; the two process operations run on its
// audio thread and must not allocate, lock or make system calls there;
// parameter values may arrive on either thread.
#pragma once

#include <cstdint>

#include "host/EffectRecord.h"
#include "host/HostOpcode.h"

class EditorBase;

class EffectBase {
  public:
    // Fills the fields and the record; the record's object is this object.
    EffectBase(HostCallback hostCallback, std::int32_t programCount, std::int32_t parameterCount);
    EffectBase(const EffectBase&) = delete;
    EffectBase& operator=(const EffectBase&) = delete;

    // The virtual operations, in slot order. Every slot stays in its place,
    // also the ones Stipple's effect leaves at their neutral defaults (the
    // meter, the value-to-text helpers, most record writers): the order is
    // part of the base's binary interface, which effects built on it call
    // through.

    // Deletes the attached editor.
    virtual ~EffectBase();

    // Parameter values, normalised 0 to 1. Any host thread.
    virtual void setParameterValue(std::int32_t index, float value);
    virtual float getParameterValue(std::int32_t index);
    // Sets the value through setParameterValue, then tells the host. UI thread.
    virtual void setParameterAndNotify(std::int32_t index, float value);

    // Audio thread: must not allocate, lock or make system calls.
    virtual void processAccumulating(float** inputs, float** outputs, std::int32_t frameCount) = 0;
    virtual void processOverwriting(float** inputs, float** outputs, std::int32_t frameCount);

    // Opcodes 0 to 24; every other opcode answers 0. UI thread.
    virtual std::intptr_t dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr,
                                   float opt);

    // Reached through dispatch, on the host's user-interface thread.
    virtual void onOpen();
    virtual void onClose();
    virtual std::int32_t currentProgram();
    virtual void selectProgram(std::int32_t program);
    virtual void renameProgram(char* text);
    virtual void writeProgramName(char* text);
    virtual void writeParameterUnit(std::int32_t index, char* text);
    virtual void writeParameterText(std::int32_t index, char* text);
    virtual void writeParameterName(std::int32_t index, char* text);
    virtual float meterLevel();
    // Stores the address of the chunk's bytes through dataOut; answers the byte count.
    virtual std::int32_t exportChunk(void** dataOut, bool singleProgram);
    virtual std::int32_t importChunk(void* data, std::int32_t byteCount, bool singleProgram);
    virtual void applySampleRate(float rate);
    virtual void applyBlockSize(std::int32_t frames);
    virtual void deactivate();
    virtual void activate();

    // Record writers and readers.
    virtual void assignUniqueId(std::int32_t id);
    virtual void setInputCount(std::int32_t count);
    virtual void setOutputCount(std::int32_t count);
    virtual void enableMeter(bool on);
    virtual void enableClipIndicator(bool on);
    virtual void enableMono(bool on);
    virtual void enableOverwriting(bool on);
    virtual void enableChunkPrograms(bool on);
    virtual void setLiveQuality(std::int32_t quality);
    virtual void setOfflineQuality(std::int32_t quality);
    virtual void setInitialLatency(std::int32_t samples);
    virtual float sampleRate();
    virtual std::int32_t blockSize();

    // Host requests; without a callback each answers a fixed default.
    virtual std::int32_t hostVersion();
    virtual std::int32_t hostCurrentId();
    virtual void hostIdle();
    virtual bool inputPinConnected(std::int32_t input);
    virtual bool outputPinConnected(std::int32_t output);

    // Value-to-text helpers: at most 8 characters and the NUL into text,
    // which must hold 9 bytes. The first three format through floatToText.
    virtual void decibelsToText(float value, char* text);
    virtual void hertzToText(float samples, char* text);
    virtual void millisecondsToText(float samples, char* text);
    virtual void floatToText(float value, char* text);
    virtual void integerToText(std::int32_t value, char* text);

  protected:
    // Sends one request through the callback with the record's address
    // first; answers fallback without calling anything when there is no
    // callback.
    std::intptr_t requestHost(HostOpcode opcode, std::intptr_t fallback, std::int32_t index = 0,
                              std::intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
    // Sets or clears one capability bit of the record's flags.
    void setFlag(std::int32_t flag, bool on);

    // sampleRateHz and blockFrames hold what sampleRate() and blockSize()
    // answer: the current sample rate in Hz and the largest number of
    // frames per audio call.
    float sampleRateHz;
    EditorBase* editor;        // the attached editor, owned; null until one attaches
    HostCallback hostCallback; // may be null
    std::int32_t programCount;
    std::int32_t parameterCount;
    std::int32_t programIndex;
    std::int32_t blockFrames;

  public:
    // The host-visible record; the host holds its address, never the object's.
    EffectRecord record;

  private:
    friend class EditorBase; // an editor attaches itself on construction
};
