#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The interface's feedback sounds, synthesised: 16-bit stereo samples at
// 44100 Hz, left and right interleaved. Noise comes from a fixed seed, so
// every run gives the same bytes.
namespace Sounds
{
// A short filtered noise burst: a mechanical click.
std::vector<int16_t> Click(double milliseconds, double brightness, double level, uint32_t seed);
// One sine tone with a soft attack and release.
std::vector<int16_t> Tone(double milliseconds, double frequency, double level);
// Tones one after the other.
std::vector<int16_t> Figure(const std::vector<double>& frequencies, double noteMilliseconds, double level);

// The bytes of a WAV file holding the samples.
std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples);
} // namespace Sounds
