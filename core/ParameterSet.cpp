/*
 * Keeps values in parameter units and counts the changes the audio side has yet to take.
 * setNormalized turns a host value into a plain one and hands it to setPlain, which refuses it or
 * stores it and then calls markChanged; takePlain calls acknowledge and then reads. The pending
 * count moves with the flags of tracked parameters, so one load tells whether anything waits.
 * markChanged and acknowledge index without a check, so their callers test the index first.
 */
#include "core/ParameterSet.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

void copyText(char (&field)[kParameterTextSize], const char* text)
{
    // Clearing the whole field and copying at most 15 characters keeps a terminator at the end,
    // because strncpy adds none when the text is cut short.
    std::memset(field, 0, sizeof field);
    if (text != nullptr) {
        std::strncpy(field, text, sizeof field - 1);
    }
}

// A double as a float; beyond the float range (where a plain conversion is
// undefined) it becomes an infinity, which setPlain refuses.
float toFloat(double value)
{
    // NaN fails this comparison and the one below, so it comes out as negative infinity, which
    // setPlain refuses too.
    if (std::fabs(value) <= std::numeric_limits<float>::max()) {
        return static_cast<float>(value);
    }
    return value > 0.0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

// The step nearest to a position counted in steps from the minimum, halves
// up. A step of zero is never negative zero: 0 steps above a minimum of 0
// is +0.0, so a typed "-0" and a host's -0.0 are stored alike.
float onStep(const ParameterInfo& info, double steps)
{
    // With "Quant" (minimum 0, step 1), 1.5 steps become floor(2.0) = 2 and 1.4 become floor(1.9)
    // = 1.
    return toFloat(std::floor(steps + 0.5) * info.step + info.minimum);
}

} // namespace

// A negative count becomes 0, and then isValid refuses every index.
ParameterSet::ParameterSet(std::int32_t count) : parameterCount(count > 0 ? count : 0)
{
    infos.reset(new ParameterInfo[static_cast<std::size_t>(parameterCount)]);
    buffers.reset(new std::unique_ptr<std::uint8_t[]>[static_cast<std::size_t>(parameterCount)]);
}

ParameterSet::~ParameterSet() = default;

void ParameterSet::setPlain(std::int32_t index, float value)
{
    if (!isValid(index) || !accepts(value)) {
        return;
    }
    // Relaxed is enough because the exchange in markChanged publishes the value of a tracked
    // parameter. With the flag raised first, a take could clear it and still read the old value.
    infos[index].value.store(value, std::memory_order_relaxed);
    markChanged(index);
}

float ParameterSet::takePlain(std::int32_t index)
{
    if (!isValid(index)) {
        return 0.0f;
    }
    // Acknowledge first, then read: a write that lands after the read raises
    // the flag again, so its value is taken by the next call.
    acknowledge(index);
    return getPlain(index);
}

float ParameterSet::getPlain(std::int32_t index)
{
    return isValid(index) ? infos[index].value.load(std::memory_order_relaxed) : 0.0f;
}

void ParameterSet::setNormalized(std::int32_t index, float value)
{
    if (isValid(index)) {
        setPlain(index, normalizedToPlain(index, value));
    }
}

float ParameterSet::getNormalized(std::int32_t index)
{
    return isValid(index) ? plainToNormalized(index, getPlain(index)) : 0.0f;
}

void ParameterSet::setData(std::int32_t index, const void* source, std::int32_t length, std::int32_t offset)
{
    if (!isBlockRange(index, source, length, offset)) {
        return;
    }
    std::memcpy(buffers[index].get() + offset, source, static_cast<std::size_t>(length));
    markChanged(index);
}

void ParameterSet::takeData(std::int32_t index, void* destination, std::int32_t length, std::int32_t offset)
{
    if (!isBlockRange(index, destination, length, offset)) {
        return;
    }
    acknowledge(index);
    getData(index, destination, length, offset);
}

void ParameterSet::getData(std::int32_t index, void* destination, std::int32_t length, std::int32_t offset)
{
    if (!isBlockRange(index, destination, length, offset)) {
        return;
    }
    std::memcpy(destination, buffers[index].get() + offset, static_cast<std::size_t>(length));
}

void ParameterSet::addParameter(std::int32_t index, float value, float minimum, float maximum, float step,
                                const char* label, const char* name, std::int32_t automatable,
                                std::int32_t tracked, std::int32_t dataSize)
{
    if (!isValid(index)) {
        return;
    }
    ParameterInfo& info = infos[index];
    info.value.store(value, std::memory_order_relaxed);
    info.minimum = minimum;
    info.maximum = maximum;
    info.step = step;
    info.dataSize = dataSize;
    // hasData reads the dataSize stored just above, so that assignment must come first. A single
    // float, or a size of 0 or less, gets no buffer, and isBlockRange then refuses its block
    // copies.
    buffers[index].reset(hasData(index) && dataSize > 0 ? new std::uint8_t[static_cast<std::size_t>(dataSize)]
                                                        : nullptr);
    info.rangeReciprocal = 1.0f / (maximum - minimum);
    // A count of 0 sends both conversions down their continuous branch; "Quant" gets (3 - 0) / 1 =
    // 3.
    info.stepCount = step > 0.0f ? (maximum - minimum) / step : 0.0f;
    info.automatable = automatable;
    // A parameter added again must not count twice: the flag decides.
    acknowledge(index);
    // Changed only after the acknowledge above, which still goes by the old value. Switching
    // tracking off first would leave a raised flag counted in pending for good.
    info.tracked = tracked != 0 ? 1 : 0;
    markChanged(index);
    copyText(info.label, label);
    copyText(info.name, name);
}

bool ParameterSet::isChanged(std::int32_t index) const
{
    return isValid(index) && infos[index].changed.load(std::memory_order_acquire) != 0;
}

void ParameterSet::markAllChanged()
{
    for (std::int32_t index = 0; index < parameterCount; ++index) {
        markChanged(index);
    }
}

float ParameterSet::plainToNormalized(std::int32_t index, float value) const
{
    if (!isValid(index)) {
        return 0.0f;
    }
    const ParameterInfo& info = infos[index];
    // "Quant" at 1 gives about 0.3333; on the way back that times 3 is about 1, which snaps to
    // step 1 again.
    return (value - info.minimum) * info.rangeReciprocal;
}

float ParameterSet::normalizedToPlain(std::int32_t index, float value) const
{
    if (!isValid(index)) {
        return 0.0f;
    }
    const ParameterInfo& info = infos[index];
    if (info.stepCount > 0.0f) {
        // Formed in double so that n * stepCount + 0.5 is exact for the
        // values the host and the editor send.
        return onStep(info, static_cast<double>(value) * info.stepCount);
    }
    return info.minimum + (info.maximum - info.minimum) * value;
}

float ParameterSet::snapPlain(std::int32_t index, float value) const
{
    if (!isValid(index)) {
        return 0.0f;
    }
    const ParameterInfo& info = infos[index];
    if (info.stepCount > 0.0f) {
        // Steps are counted from the minimum, not from zero, so the snapped values include the
        // minimum itself.
        return onStep(info, (static_cast<double>(value) - info.minimum) / info.step);
    }
    return value;
}

bool ParameterSet::hasData(std::int32_t index) const
{
    // The size 4 itself marks a single float, so a data block cannot be exactly 4 bytes long.
    return isValid(index) && infos[index].dataSize != 4;
}

std::int32_t ParameterSet::dataSize(std::int32_t index) const
{
    if (!isValid(index)) {
        return 0;
    }
    return infos[index].dataSize > 0 ? infos[index].dataSize : 0;
}

const ParameterInfo* ParameterSet::info(std::int32_t index) const
{
    return isValid(index) ? &infos[index] : nullptr;
}

void ParameterSet::beginLoading()
{
    // A depth rather than a switch, so that nested loads end only with the outermost endLoading.
    loading.fetch_add(1, std::memory_order_acq_rel);
}

void ParameterSet::endLoading()
{
    std::int32_t depth = loading.load(std::memory_order_acquire);
    // A failed exchange reloads depth, so the test for 0 is made afresh before each try. A plain
    // subtraction after a separate test could take the depth below 0 when two calls meet.
    while (depth > 0 && !loading.compare_exchange_weak(depth, depth - 1, std::memory_order_acq_rel)) {
    }
}

bool ParameterSet::isBlockRange(std::int32_t index, const void* pointer, std::int32_t length,
                                std::int32_t offset) const
{
    if (!hasData(index) || pointer == nullptr || length < 0 || offset < 0 || buffers[index] == nullptr) {
        return false;
    }
    // Added in 64 bits, because an offset of 2147483647 plus a length of 1 would overflow 32 bits
    // and could slip past the limit.
    return static_cast<std::int64_t>(offset) + length <= dataSize(index);
}

void ParameterSet::markChanged(std::int32_t index)
{
    ParameterInfo& info = infos[index];
    // exchange returns the old flag, so two writes before one take add only 1 to pending. An
    // untracked parameter never raises its flag.
    if (info.tracked != 0 && info.changed.exchange(1, std::memory_order_acq_rel) == 0) {
        pending.fetch_add(1, std::memory_order_acq_rel);
    }
}

void ParameterSet::acknowledge(std::int32_t index)
{
    ParameterInfo& info = infos[index];
    // Only the call that finds the flag raised subtracts, so taking a value twice lowers pending
    // once.
    if (info.tracked != 0 && info.changed.exchange(0, std::memory_order_acq_rel) != 0) {
        pending.fetch_sub(1, std::memory_order_acq_rel);
    }
}
