#pragma once

#include <cstdint>

// The two rates of the program and what follows from them.
constexpr uint32_t UiRate = 20;
constexpr uint32_t EngineRate = 40;
constexpr uint32_t UiPeriodMs = 1000 / UiRate;
constexpr uint32_t EnginePeriodMs = 1000 / EngineRate;
constexpr float UiTickSeconds = 1.0f / UiRate;
constexpr float EngineTickSeconds = 1.0f / EngineRate;
