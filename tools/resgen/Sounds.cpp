/*
 * Synthesises the interface's feedback sounds as 16-bit samples and packs them into WAV bytes.
 * Click filters xorshift noise under a short attack and an exponential decay, Tone mixes a sine
 * with its octave under linear ramps, and Figure joins tones end to end. Every value passes
 * through Append, which clips, scales and writes it twice, giving two equal channels per frame.
 * WavFile puts a 44-byte PCM header before the samples.
 */
#include "tools/resgen/Sounds.h"

#include "tools/resgen/Inventory.h"

#include <algorithm>
#include <cmath>

namespace Sounds
{
namespace
{
int FrameCount(double milliseconds)
{
    // Truncates toward zero: 10 ms gives 441 frames, and 6 ms gives 264.6, so 264.
    return static_cast<int>(milliseconds * kSampleRate / 1000.0);
}

int16_t ToSample(double value)
{
    // Values past ±1 are clipped, then scaled to ±32767 and rounded, so 0.5 becomes 16384.
    const double clamped = std::max(-1.0, std::min(1.0, value));
    return static_cast<int16_t>(std::lround(clamped * 32767.0));
}

void Append(std::vector<int16_t>& samples, double value)
{
    const int16_t sample = ToSample(value);
    samples.push_back(sample);
    samples.push_back(sample);
}
} // namespace

std::vector<int16_t> Click(double milliseconds, double brightness, double level, uint32_t seed)
{
    std::vector<int16_t> samples;
    const int frames = FrameCount(milliseconds);
    // A zero state would stay zero under the xorshift steps below, so seed 0 is replaced by 1.
    uint32_t state = seed ? seed : 1;
    double low = 0;
    for (int i = 0; i < frames; ++i)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double noise = (state & 0xFFFF) / 32767.5 - 1.0;
        // A one-pole low-pass: brightness 1 keeps the noise, lower values darken it.
        low += brightness * (noise - low);
        const double t = static_cast<double>(i) / frames;
        // The level climbs over the first 22 frames, then decays to about exp(-6), roughly 0.0025,
        // by the last frame.
        const double envelope = std::min(1.0, i / 22.0) * std::exp(-6.0 * t);
        Append(samples, level * envelope * low);
    }
    return samples;
}

std::vector<int16_t> Tone(double milliseconds, double frequency, double level)
{
    std::vector<int16_t> samples;
    const int frames = FrameCount(milliseconds);
    // The ramp is 6 ms (264 frames), or a quarter of the tone if that is shorter. Below 4 frames
    // it is 0, so neither branch runs and nothing divides by it.
    const int ramp = std::min(frames / 4, FrameCount(6));
    for (int i = 0; i < frames; ++i)
    {
        double envelope = 1.0;
        if (i < ramp)
        {
            envelope = static_cast<double>(i) / ramp;
        }
        else if (i > frames - ramp)
        {
            envelope = static_cast<double>(frames - i) / ramp;
        }
        const double phase = 2 * M_PI * frequency * i / kSampleRate;
        // A touch of the octave makes the tone less piercing than a bare sine.
        Append(samples, level * envelope * (0.85 * std::sin(phase) + 0.15 * std::sin(2 * phase)));
    }
    return samples;
}

std::vector<int16_t> Figure(const std::vector<double>& frequencies, double noteMilliseconds, double level)
{
    std::vector<int16_t> samples;
    for (double frequency : frequencies)
    {
        const std::vector<int16_t> note = Tone(noteMilliseconds, frequency, level);
        samples.insert(samples.end(), note.begin(), note.end());
    }
    return samples;
}

std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    auto text = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    auto put16 = [&](uint32_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v)
    {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    text("RIFF");
    put32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    put32(16);
    put16(1); // PCM
    put16(kChannels);
    put32(kSampleRate);
    // The byte rate is 44100 × 2 × 2 = 176400, and each stereo frame is a 4-byte block.
    put32(kSampleRate * kChannels * 2);
    put16(kChannels * 2);
    put16(16);
    text("data");
    put32(dataBytes);
    for (int16_t sample : samples)
    {
        put16(static_cast<uint16_t>(sample));
    }
    return bytes;
}
} // namespace Sounds
