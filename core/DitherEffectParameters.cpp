// The effect's parameter operations: values to and from the host, the texts
// the host shows, and the host's text entry.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DitherEffect.h"
#include "core/EditorLink.h"
#include "dsp/WordLengths.h"

namespace {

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
    const float value = parameters->getPlain(index);
    if (index != ParamQuant) {
        // The low level of "Mode" therefore reads "on", the normal level "off".
        std::strcpy(text, value > 0.5f ? "on" : "off");
        return;
    }
    // Each word length's text holds for plain values below its step + 0.5;
    // from 3.5 on there is no text.
    for (std::int32_t step = 0; step < kWordLengthCount; ++step) {
        if (value < static_cast<float>(step) + 0.5f) {
            std::strcpy(text, kWordLengths[step].valueText);
            return;
        }
    }
}

bool DitherEffect::parameterFromText(std::int32_t index, char* text)
{
    const ParameterInfo* info = parameters->info(index);
    if (text == nullptr || info == nullptr) {
        return true;
    }
    std::replace(text, text + std::strlen(text), ',', '.'); // "0,5" reads as 0.5
    float number = 0.0f;
    if (std::sscanf(text, "%f", &number) != 1) {
        return true; // no number: nothing changes
    }
    // Not snapped to steps; a text reading "nan" is refused by the set.
    number = std::min(number, info->maximum);
    number = std::max(number, info->minimum);
    parameters->setPlain(index, number);
    return true;
}
