// The second level of the effect base: it adds no data, handles opcodes 25
// to 68 (handing every other opcode to EffectBase::dispatch) and sends the
// remaining host requests.
//
// Threads: everything here is reached through dispatch or called by the
// effect and its editor on the host's user-interface thread; none of it
// may be called from the audio thread.
#pragma once

#include <cstdint>

#include "host/EffectBase.h"

class ExtendedEffectBase : public EffectBase {
  public:
    ExtendedEffectBase(HostCallback hostCallback, std::int32_t programCount, std::int32_t parameterCount);

    std::intptr_t dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr,
                           float opt) override;

    // The virtual operations this level adds, in slot order. Stipple's
    // effect overrides a handful (see DitherEffect.h); the others keep
    // their neutral answers but keep their slots, since the order is part
    // of the base's binary interface.
    virtual EditorBase* attachedEditor();
    virtual void subscribeEvents(std::int32_t filter);
    virtual void* queryTimeInfo(std::int32_t filter);
    virtual std::int32_t queryTempoAt(std::int32_t position);
    virtual std::int32_t receiveEvents(void* events);
    virtual std::int32_t queryAutomatableCount();
    virtual std::int32_t queryParameterQuantization();
    virtual bool canAutomate(std::int32_t index);
    virtual bool parameterFromText(std::int32_t index, char* text);
    virtual float channelParameterValue(std::int32_t channel, std::int32_t index);
    virtual std::int32_t programCategoryCount();
    virtual bool writeProgramNameAt(std::int32_t category, std::int32_t index, char* text);
    virtual bool copyProgramTo(std::int32_t destination);
    virtual bool notifyIoChanged();
    virtual bool requestIdle();
    virtual bool sizeWindow(std::int32_t width, std::int32_t height);
    // The host may call applySampleRate from inside the request; the field
    // is read after it.
    virtual float refreshSampleRate();
    virtual std::int32_t refreshBlockSize();
    virtual std::int32_t queryInputLatency();
    virtual std::int32_t queryOutputLatency();
    virtual void* queryPreviousPlug(std::int32_t input);
    virtual void* queryNextPlug(std::int32_t output);
    virtual void onInputConnected(std::int32_t index, bool connected);
    virtual void onOutputConnected(std::int32_t index, bool connected);
    virtual bool writeInputProperties(std::int32_t index, void* properties);
    virtual bool writeOutputProperties(std::int32_t index, void* properties);
    // 2 when FlagInstrument is set, else 0.
    virtual std::int32_t pluginCategory();
    virtual std::int32_t queryReplaceOrAccumulate();
    virtual std::int32_t queryProcessLevel();
    virtual std::int32_t queryAutomationState();
    virtual void enableAsync(bool on);
    virtual void enableExternalBuffer(bool on);
    virtual std::int32_t currentPosition();
    virtual void* destinationBuffer();
    virtual bool askOfflineRead(void* task, std::int32_t option, bool readSource);
    virtual bool askOfflineWrite(void* task, std::int32_t option);
    virtual bool askOfflineStart(void* files, std::int32_t fileCount, std::int32_t newFileCount);
    virtual std::int32_t askOfflinePass();
    virtual std::int32_t askOfflineMetaPass();
    virtual bool onOfflineNotify(void* files, std::int32_t count, bool start);
    virtual bool prepareOffline(void* tasks, std::int32_t count);
    virtual bool runOffline(void* tasks, std::int32_t count);
    virtual std::int32_t spareQueryOne();
    virtual std::int32_t spareQueryTwo();
    virtual void announceOutputSampleRate(float rate);
    virtual void* queryInputArrangement();
    virtual void* queryOutputArrangement();
    virtual bool hostVendorText(char* text);
    virtual bool hostProductText(char* text);
    virtual std::int32_t hostVendorVersion();
    virtual std::int32_t sendVendorRequest(std::int32_t index, std::intptr_t value, void* ptr, float opt);
    virtual std::int32_t hostSupports(const char* capability);
    virtual void markAsInstrument(bool on);
    virtual void markNoTail(bool on);
    virtual std::int32_t hostLanguage();
    virtual void* openHostWindow(void* window);
    virtual bool closeHostWindow(void* window);
    virtual void* hostDirectory();
    virtual bool requestDisplayUpdate();
    virtual bool processVariableBlock(void* io);
    virtual bool applySpeakerArrangement(void* input, void* output);
    virtual bool writeSpeakerArrangement(void** inputOut, void** outputOut);
    virtual void applyBlockSizeAndSampleRate(std::int32_t frames, float rate);
    virtual bool applyBypass(bool on);
    virtual bool writeEffectName(char* text);
    virtual bool writeErrorText(char* text);
    virtual bool writeVendorString(char* text);
    virtual bool writeProductString(char* text);
    virtual std::int32_t vendorVersion();
    virtual std::int32_t handleVendorRequest(std::int32_t index, std::intptr_t value, void* ptr, float opt);
    virtual std::int32_t supports(const char* capability);
    virtual void* icon();
    virtual bool moveView(std::int32_t x, std::int32_t y);
    virtual std::int32_t tailSize();
    virtual std::int32_t onIdle();
    virtual bool writeParameterProperties(std::int32_t index, void* properties);
    virtual bool needsKeys();
    virtual std::int32_t interfaceVersion();
    virtual std::int32_t writeMidiProgramName(std::int32_t channel, void* entry);
    virtual std::int32_t writeCurrentMidiProgram(std::int32_t channel, void* entry);
    virtual std::int32_t writeMidiProgramCategory(std::int32_t channel, void* entry);
    virtual bool midiProgramsChanged(std::int32_t channel);
    virtual bool writeMidiKeyName(std::int32_t channel, void* entry);
    virtual bool onBeginProgramLoad();
    virtual bool onEndProgramLoad();
    virtual bool beginParameterEdit(std::int32_t index);
    virtual bool endParameterEdit(std::int32_t index);
    virtual bool openFileSelector(void* selector);
};
