// The effect's parameter operations: values to and from the host, the texts
// the host shows, and the host's text entry.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/DitherEffect.h"
#include "core/DitherSettings.h"
#include "core/EditorLink.h"
#include "dsp/WordLengths.h"

namespace {

constexpr char kOnText[] = "on";
constexpr char kOffText[] = "off";

void copyFieldText(const char* field, char* text)
{
    std::memcpy(text, field, std::strlen(field) + 1); // fields are always terminated within 16 bytes
}

} // namespace

void DitherEffect::setParameterValue(std::int32_t index, float value)
{
    if (!std::isfinite(value)) {
        return; // ignored: nothing is stored and nothing is shown
    }
    if (index >= 0 && index < kDitherParameterCount) {
        parameters->setNormalized(index, value); // refuses values too large for the engine
    }
    // Told of every index, with the value as received; it only stores the
    // value, so this is safe on the audio thread too.
    if (editorLink != nullptr) {
        editorLink->showParameter(index, value);
    }
}

float DitherEffect::getParameterValue(std::int32_t index)
{
    if (index < 0 || index >= kDitherParameterCount) {
        return 0.0f;
    }
    return parameters->getNormalized(index);
}

void DitherEffect::writeParameterName(std::int32_t index, char* text)
{
    const ParameterInfo* info = parameters->info(index);
    if (info != nullptr && text != nullptr) {
        copyFieldText(info->name, text);
    }
}

void DitherEffect::writeParameterUnit(std::int32_t index, char* text)
{
    const ParameterInfo* info = parameters->info(index);
    if (info != nullptr && text != nullptr) {
        copyFieldText(info->label, text);
    }
}

void DitherEffect::writeParameterText(std::int32_t index, char* text)
{
    if (text == nullptr || index < 0 || index >= kDitherParameterCount) {
        return;
    }
    // Every value has a text, the one its meaning for the engine gives
    // (core/DitherSettings.h): "Quant" beyond its range reads "8 bit" or
    // "24 bit", as it plays.
    const float value = parameters->getPlain(index);
    if (index != ParamQuant) {
        // The low level of "Mode" therefore reads "on", the normal level "off".
        std::strcpy(text, switchIsOn(value) ? kOnText : kOffText);
        return;
    }
    std::strcpy(text, kWordLengths[quantStep(value)].valueText);
}

// The host's text is read, never written: it may be a buffer the host does
// not expect to change, even a read-only one, so the commas are replaced in
// a copy. The number, clamped to the range, is snapped to the parameter's
// steps as a value from the host is, so that the text shown, the engine's
// setting and a saved state agree (0.7 for "NullGuard" is on).
bool DitherEffect::parameterFromText(std::int32_t index, char* text)
{
    const ParameterInfo* info = parameters->info(index);
    if (text == nullptr || info == nullptr) {
        return true;
    }
    try {
        std::string typed(text);
        std::replace(typed.begin(), typed.end(), ',', '.'); // "0,5" reads as 0.5
        float number = 0.0f;
        if (std::sscanf(typed.c_str(), "%f", &number) != 1) {
            return true; // no number: nothing changes
        }
        // A text reading "nan" is refused by the set.
        number = std::min(number, info->maximum);
        number = std::max(number, info->minimum);
        parameters->setPlain(index, parameters->snapPlain(index, number));
    } catch (const std::bad_alloc&) {
        // No room for the copy: nothing changes, and nothing is thrown into the host.
    }
    return true;
}
