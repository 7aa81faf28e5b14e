// What the fuzz targets run, also replayed over the committed corpus and the
// kept findings in every native build: a fuzzer's input read as a sequence
// of host actions, with the consistency rule asserted afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Host actions through the record: parameters, texts, programs, chunks,
// activation, rates, block sizes, arrangements and audio calls. Empty when
// every guarded buffer stayed whole and the rule held at the end.
std::string runHostActions(const std::uint8_t* data, std::size_t size);

// The state path: chunk imports of any size, typed texts and program names,
// program changes; the rule is checked after every step.
std::string runStatePath(const std::uint8_t* data, std::size_t size);
