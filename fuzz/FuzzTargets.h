#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

/// The readers of outside input that the fuzzers drive, each taking any bytes at all. Each
/// returns 0; a fault shows as a crash or a sanitizer report.
int fuzzRecord(const uint8_t* data, size_t size);       ///< the saved progress record
int fuzzTemplate(const uint8_t* data, size_t size);     ///< scene data and object templates
int fuzzMesh(const uint8_t* data, size_t size);         ///< a mesh file
int fuzzInputScript(const uint8_t* data, size_t size);  ///< an input script, parsed and played
int fuzzAdsConfig(const uint8_t* data, size_t size);    ///< the SDK stand-ins' answers file
int fuzzTexture(const uint8_t* data, size_t size);      ///< a compressed texture file

struct FuzzTarget {
    std::string_view name;  ///< also the folder of its corpus and of the inputs that crashed it
    int (*run)(const uint8_t* data, size_t size);
};

/// Every target, by name.
const std::vector<FuzzTarget>& fuzzTargets();
