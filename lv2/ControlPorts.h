// The three control ports and how their values become the effect's
// normalised parameter values. A port's step k has the normalised value
// k / (steps - 1), as the effect numbers its parameters' steps.
#pragma once

#include "core/DitherParameters.h"
#include "lv2/Lv2Plugins.h"

struct ControlPort {
    const char* symbol; // what scripts use: lv2apply -c bits 24
    DitherParameter parameter;
    const char* comment;
    bool toggle;       // above 0 is on, as LV2 reads a toggle
    const int* values; // the port value of each step
    int steps;
    const char* const* labels; // scale point labels; null: the effect's own value texts
};

extern const ControlPort controlPorts[controlPortCount];

// The normalised value for a port value: the nearest step (a toggle: on
// above 0). Not a number for a port value that is not one.
float normalisedFor(const ControlPort& port, float portValue);
// The port value of the step that a normalised value selects.
int portValueFor(const ControlPort& port, float normalised);
