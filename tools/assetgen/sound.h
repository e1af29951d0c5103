#pragma once
// Synthesised placeholder sounds, encoded to MP3 with LAME (mono, 22050 Hz, fixed bit rate,
// no tags), so the same manifest line always gives the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "manifest/manifest.h"

namespace assetgen {

constexpr int kSampleRate = 22050;

// The sound as 16-bit samples.
std::vector<std::int16_t> synthesize(const std::string& name, const manifest::Sound& sound);

// MP3 bytes of mono 16-bit samples at kSampleRate; false (with `error`) when LAME fails.
bool encodeMp3(const std::vector<std::int16_t>& samples, std::vector<std::uint8_t>* out,
               std::string* error);

}  // namespace assetgen
