// An effect whose every opcode-reachable operation notes its call and
// arguments in a ProbeLog and answers from it, to show what dispatch
// reaches and how it converts the answer.
#pragma once

#include "ProbeLog.h"
#include "host/ExtendedEffectBase.h"

// Stands in for a real effect by turning calls into log entries and doing no other work. Arguments
// are widened to std::intptr_t in declaration order, pointers by address, while a float goes into
// the entry's separate number. The result depends only on the return type: the private helpers
// integer, flag and pointer note the call and then hand back the matching field of log.answers,
// and void operations just note. A test sets the answers before dispatching and reads the calls
// afterwards. The log is held by reference and must outlive the effect.
class ProbeEffect : public ExtendedEffectBase {
  public:
    explicit ProbeEffect(ProbeLog& log, HostCallback callback = nullptr)
        : ExtendedEffectBase(callback, 4, 3), log(log)
    {
    }
    // Sets a flag instead of noting a call, so destruction adds nothing to names() and the
    // recorded order stays that of the operations alone.
    ~ProbeEffect() override { log.effectDestroyed = true; }

    void setParameterValue(std::int32_t index, float value) override
    {
        // The index goes into args and the float into number: setParameterValue(2, 0.25f) is noted
        // as args {2} and number 0.25. Widening a float to double is exact, so a test can compare
        // it with ==.
        log.note("setParameterValue", {index}, value);
    }
    float getParameterValue(std::int32_t index) override
    {
        log.note("getParameterValue", {index});
        return log.answers.level;
    }
    void processAccumulating(float** inputs, float** outputs, std::int32_t frameCount) override
    {
        // Only the addresses of the two channel arrays are noted. No sample is read or written, so
        // the outputs keep what the caller put there and null arrays do no harm here.
        log.note("processAccumulating", {addressOf(inputs), addressOf(outputs), frameCount});
    }
    void processOverwriting(float** inputs, float** outputs, std::int32_t frameCount) override
    {
        log.note("processOverwriting", {addressOf(inputs), addressOf(outputs), frameCount});
    }
    void onOpen() override { log.note("onOpen"); }
    void onClose() override { log.note("onClose"); }
    std::int32_t currentProgram() override { return integer("currentProgram"); }
    void selectProgram(std::int32_t program) override { log.note("selectProgram", {program}); }
    void renameProgram(char* text) override { log.note("renameProgram", {addressOf(text)}); }
    // The text is not written, here or in the other text operations below, so a caller that reads
    // its buffer afterwards finds its own earlier contents. What can be checked is that the same
    // pointer came through.
    void writeProgramName(char* text) override { log.note("writeProgramName", {addressOf(text)}); }
    void writeParameterUnit(std::int32_t index, char* text) override
    {
        log.note("writeParameterUnit", {index, addressOf(text)});
    }
    void writeParameterText(std::int32_t index, char* text) override
    {
        log.note("writeParameterText", {index, addressOf(text)});
    }
    void writeParameterName(std::int32_t index, char* text) override
    {
        log.note("writeParameterName", {index, addressOf(text)});
    }
    float meterLevel() override
    {
        // Float results come from answers.level, 0.5 by default. A fraction shows whether the
        // caller kept the value as a float, since a conversion to an integer would turn it into 0.
        log.note("meterLevel");
        return log.answers.level;
    }
    std::int32_t exportChunk(void** dataOut, bool singleProgram) override
    {
        // The bool becomes 0 or 1 in args, so a caller's 5 converted to bool on the way is noted
        // as 1. *dataOut is left unset; the returned integer, 7 by default, is therefore not the
        // size of any real data.
        return integer("exportChunk", {addressOf(dataOut), singleProgram});
    }
    std::int32_t importChunk(void* data, std::int32_t byteCount, bool singleProgram) override
    {
        return integer("importChunk", {addressOf(data), byteCount, singleProgram});
    }
    // The empty braces stand for no integer arguments; they are needed to reach the third
    // parameter of note, where the rate belongs.
    void applySampleRate(float rate) override { log.note("applySampleRate", {}, rate); }
    void applyBlockSize(std::int32_t frames) override { log.note("applyBlockSize", {frames}); }
    void deactivate() override { log.note("deactivate"); }
    void activate() override { log.note("activate"); }

    std::int32_t receiveEvents(void* events) override
    {
        return integer("receiveEvents", {addressOf(events)});
    }
    bool canAutomate(std::int32_t index) override { return flag("canAutomate", {index}); }
    bool parameterFromText(std::int32_t index, char* text) override
    {
        return flag("parameterFromText", {index, addressOf(text)});
    }
    std::int32_t programCategoryCount() override { return integer("programCategoryCount"); }
    bool writeProgramNameAt(std::int32_t category, std::int32_t index, char* text) override
    {
        // Category comes before index in args, so swapped arguments show up when a test passes two
        // different numbers.
        return flag("writeProgramNameAt", {category, index, addressOf(text)});
    }
    bool copyProgramTo(std::int32_t destination) override { return flag("copyProgramTo", {destination}); }
    void onInputConnected(std::int32_t index, bool connected) override
    {
        log.note("onInputConnected", {index, connected});
    }
    void onOutputConnected(std::int32_t index, bool connected) override
    {
        log.note("onOutputConnected", {index, connected});
    }
    bool writeInputProperties(std::int32_t index, void* properties) override
    {
        return flag("writeInputProperties", {index, addressOf(properties)});
    }
    bool writeOutputProperties(std::int32_t index, void* properties) override
    {
        return flag("writeOutputProperties", {index, addressOf(properties)});
    }
    std::int32_t pluginCategory() override { return integer("pluginCategory"); }
    std::int32_t currentPosition() override { return integer("currentPosition"); }
    // Gives answers.pointer, which is null by default; a test that must tell a forwarded pointer
    // from a plain 0 has to set it first.
    void* destinationBuffer() override { return pointer("destinationBuffer"); }
    bool onOfflineNotify(void* files, std::int32_t count, bool start) override
    {
        return flag("onOfflineNotify", {addressOf(files), count, start});
    }
    bool prepareOffline(void* tasks, std::int32_t count) override
    {
        return flag("prepareOffline", {addressOf(tasks), count});
    }
    bool runOffline(void* tasks, std::int32_t count) override
    {
        return flag("runOffline", {addressOf(tasks), count});
    }
    bool processVariableBlock(void* io) override { return flag("processVariableBlock", {addressOf(io)}); }
    bool applySpeakerArrangement(void* input, void* output) override
    {
        return flag("applySpeakerArrangement", {addressOf(input), addressOf(output)});
    }
    void applyBlockSizeAndSampleRate(std::int32_t frames, float rate) override
    {
        // Frames and rate arrive in one call but are noted apart: (512, 48000.0f) gives args {512}
        // and number 48000.
        log.note("applyBlockSizeAndSampleRate", {frames}, rate);
    }
    bool applyBypass(bool on) override { return flag("applyBypass", {on}); }
    bool writeEffectName(char* text) override { return flag("writeEffectName", {addressOf(text)}); }
    bool writeErrorText(char* text) override { return flag("writeErrorText", {addressOf(text)}); }
    bool writeVendorString(char* text) override { return flag("writeVendorString", {addressOf(text)}); }
    bool writeProductString(char* text) override { return flag("writeProductString", {addressOf(text)}); }
    std::int32_t vendorVersion() override { return integer("vendorVersion"); }
    std::int32_t handleVendorRequest(std::int32_t index, std::intptr_t value, void* ptr, float opt) override
    {
        // Calls note directly because the helper integer has no parameter for a float. The value
        // argument is already pointer-sized and is noted unchanged, so a value wider than 32 bits
        // would show if it had been cut on the way.
        log.note("handleVendorRequest", {index, value, addressOf(ptr)}, opt);
        return log.answers.integer;
    }
    std::int32_t supports(const char* capability) override
    {
        // Records where the capability string is, not what it says. A test compares addresses and
        // must not turn the entry back into text once the string is gone.
        return integer("supports", {addressOf(capability)});
    }
    void* icon() override { return pointer("icon"); }
    bool moveView(std::int32_t x, std::int32_t y) override { return flag("moveView", {x, y}); }
    std::int32_t tailSize() override { return integer("tailSize"); }
    std::int32_t onIdle() override { return integer("onIdle"); }
    bool writeParameterProperties(std::int32_t index, void* properties) override
    {
        return flag("writeParameterProperties", {index, addressOf(properties)});
    }
    bool needsKeys() override { return flag("needsKeys"); }
    std::int32_t interfaceVersion() override { return integer("interfaceVersion"); }
    std::int32_t writeMidiProgramName(std::int32_t channel, void* entry) override
    {
        return integer("writeMidiProgramName", {channel, addressOf(entry)});
    }
    std::int32_t writeCurrentMidiProgram(std::int32_t channel, void* entry) override
    {
        return integer("writeCurrentMidiProgram", {channel, addressOf(entry)});
    }
    std::int32_t writeMidiProgramCategory(std::int32_t channel, void* entry) override
    {
        return integer("writeMidiProgramCategory", {channel, addressOf(entry)});
    }
    bool midiProgramsChanged(std::int32_t channel) override { return flag("midiProgramsChanged", {channel}); }
    bool writeMidiKeyName(std::int32_t channel, void* entry) override
    {
        return flag("writeMidiKeyName", {channel, addressOf(entry)});
    }
    bool onBeginProgramLoad() override { return flag("onBeginProgramLoad"); }
    bool onEndProgramLoad() override { return flag("onEndProgramLoad"); }

  private:
    // The arguments are taken by value and moved on into the log entry, so the vector is not
    // copied again. The call is noted before the answer is read.
    std::int32_t integer(const char* name, std::vector<std::intptr_t> args = {})
    {
        log.note(name, std::move(args));
        return log.answers.integer;
    }
    // The answer is true by default, so a caller that converts it to an integer should see 1,
    // which differs from the default integer answer 7 and so tells the two result types apart.
    bool flag(const char* name, std::vector<std::intptr_t> args = {})
    {
        log.note(name, std::move(args));
        return log.answers.flag;
    }
    // Takes no arguments because the two operations that use it, destinationBuffer and icon, have
    // none.
    void* pointer(const char* name)
    {
        log.note(name);
        return log.answers.pointer;
    }

    ProbeLog& log;
};
