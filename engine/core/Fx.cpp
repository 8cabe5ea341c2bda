/*
 * Holds an effect's parameters and turns them into output: GetRate and GetPeriod derive timing
 * from speed, and Evaluate reads the state's angle, computes x, y or a colour for the algorithm
 * and stores it, scaled by size, in the state. The setters and fade operators clamp, while
 * FromText and ReadXml store parsed numbers unclamped. Replace swaps parameters in a running
 * effect and resets the state only when the algorithm changes.
 */
#include "engine/core/Fx.h"

#include "engine/core/FxState.h"
#include "engine/core/Value.h"
#include "util/Coordinate.h"
#include "util/Log.h"
#include "util/Rgba.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
// Indexed by FxAlgorithm value, so the order must match the enum; ParseFxAlgorithm returns the
// first case-blind match.
const char* const kAlgorithmNames[] = {"None", "Circle",       "Eight",  "Infinity", "Square",
                                       "Pan",  "Tilt",         "Random", "Sinus",    "Step",
                                       "Ramp", "Inverse Ramp", "Rainbow"};
const uint32_t kAlgorithmCount = 13;

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
        {
            return false;
        }
    }
    return true;
}

// Nine significant digits give back the same float when read.
std::string FloatText(float value)
{
    // NaN and infinity get fixed spellings instead of whatever the C library prints for them, and
    // a NaN keeps its sign.
    if (std::isnan(value))
    {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value))
    {
        return value < 0 ? "-inf" : "inf";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.*g", 9, static_cast<double>(value));
    return buffer;
}

// The whole text must convert, so "1.5x" fails. Boost throws before the assignment, so on failure
// value keeps what it held, and ReadXml's log line relies on that.
bool ReadFloat(const std::string& text, float& value)
{
    try
    {
        value = boost::lexical_cast<float>(text);
        return true;
    }
    catch (const boost::bad_lexical_cast&)
    {
        return false;
    }
}

bool ReadUnsigned(const std::string& text, uint32_t& value)
{
    try
    {
        value = boost::lexical_cast<uint32_t>(text);
        return true;
    }
    catch (const boost::bad_lexical_cast&)
    {
        return false;
    }
}

// Four decimals for XML, so 0.12345 is written as "0.1235" and some precision is lost that GetText
// keeps.
std::string FixedText(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.04f", static_cast<double>(value));
    return buffer;
}

void AppendChild(TiXmlElement* parent, const char* name, const std::string& text)
{
    TiXmlElement child(name);
    child.InsertEndChild(TiXmlText(text));
    parent->InsertEndChild(child);
}
} // namespace

std::string GetFxAlgorithmName(uint32_t algorithm)
{
    if (algorithm < kAlgorithmCount)
    {
        return kAlgorithmNames[algorithm];
    }
    // fxUnknown itself maps to "None"; larger numbers, which FromText can store, give an empty
    // text.
    return algorithm == fxUnknown ? "None" : "";
}

FxAlgorithm ParseFxAlgorithm(const std::string& name)
{
    for (uint32_t i = 0; i < kAlgorithmCount; ++i)
    {
        if (EqualsIgnoringCase(name, kAlgorithmNames[i]))
        {
            return static_cast<FxAlgorithm>(i);
        }
    }
    return fxUnknown;
}

// The algorithm is stored unchecked, while the other three go through the clamping setters: speed
// 2 becomes 1, and size -0.5 becomes 0.
CFx::CFx(uint32_t algorithm, float speed, float size, float offset) : m_algorithm(algorithm)
{
    SetSpeed(speed);
    SetSize(size);
    SetOffset(offset);
}

void CFx::Clear()
{
    *this = CFx();
}

void CFx::SetSpeed(float speed)
{
    m_speed = std::clamp(speed, -1.0f, 1.0f);
}

void CFx::SetSize(float size)
{
    m_size = std::clamp(size, 0.0f, 1.0f);
}

void CFx::SetOffset(float offset)
{
    m_offset = std::clamp(offset, -1.0f, 1.0f);
}

bool CFx::operator==(const CFx& other) const
{
    return m_algorithm == other.m_algorithm && m_size == other.m_size && m_speed == other.m_speed &&
           m_offset == other.m_offset;
}

bool CFx::operator<(const CFx& other) const
{
    return static_cast<int32_t>(m_algorithm) < static_cast<int32_t>(other.m_algorithm);
}

bool CFx::operator>(const CFx& other) const
{
    return static_cast<int32_t>(m_algorithm) > static_cast<int32_t>(other.m_algorithm);
}

// A factor of 2 on size 0.6 gives 1.0, not 1.2; speed, offset and algorithm are untouched.
CFx& CFx::operator*=(float factor)
{
    SetSize(m_size * factor);
    return *this;
}

CFx& CFx::operator+=(const CFx& other)
{
    SetSize(m_size + other.m_size);
    return *this;
}

CFx& CFx::operator-=(const CFx& other)
{
    SetSize(m_size - other.m_size);
    return *this;
}

std::string CFx::GetText() const
{
    // Size fills both the third and fourth segments, the layout FromText reads back: Circle at
    // speed 0.5, size 0.25 and offset 0 gives "1|0.5|0.25|0.25|0".
    return std::to_string(m_algorithm) + "|" + FloatText(m_speed) + "|" + FloatText(m_size) + "|" +
           FloatText(m_size) + "|" + FloatText(m_offset);
}

void CFx::FromText(const std::string& text)
{
    if (text.empty())
    {
        return;
    }
    // Cleared only after the empty check, so a text that fails part way leaves defaults in every
    // field it did not reach.
    Clear();
    std::vector<std::string> segments;
    size_t start = 0;
    while (segments.size() < 10)
    {
        size_t bar = text.find('|', start);
        segments.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
        {
            break;
        }
        start = bar + 1;
    }

    if (!ReadUnsigned(segments[0], m_algorithm))
    {
        return;
    }
    // Segments 2 and 3 both land in size, so the fourth segment wins. Nothing here clamps:
    // "1|5|2|2|3" stores speed 5.
    float* targets[] = {&m_speed, &m_size, &m_size, &m_offset};
    for (size_t i = 1; i < segments.size() && i <= 4; ++i)
    {
        if (!ReadFloat(segments[i], *targets[i - 1]))
        {
            return;
        }
    }
}

void CFx::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    AppendChild(element, "algorithm", GetFxAlgorithmName(m_algorithm));
    AppendChild(element, "speed", FixedText(m_speed));
    AppendChild(element, "size", FixedText(m_size));
    AppendChild(element, "offset", FixedText(m_offset));
}

bool CFx::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return false;
    }
    // Parsing goes into a copy that starts as this effect, so fields with no matching child keep
    // their current values.
    CFx read(*this);
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const char* text = child->GetText();
        if (!text)
        {
            continue;
        }
        const std::string name = child->ValueStr();
        float* target = nullptr;
        // shape, size_x and phase are read as aliases of algorithm, size and offset, and other
        // element names are ignored. An unrecognised algorithm name keeps the earlier algorithm.
        if (name == "algorithm" || name == "shape")
        {
            FxAlgorithm algorithm = ParseFxAlgorithm(text);
            if (algorithm != fxUnknown)
            {
                read.m_algorithm = algorithm;
            }
            continue;
        }
        if (name == "speed")
        {
            target = &read.m_speed;
        }
        else if (name == "size" || name == "size_x")
        {
            target = &read.m_size;
        }
        else if (name == "offset" || name == "phase")
        {
            target = &read.m_offset;
        }
        // Unlike the setters, this stores the number unclamped: <size>3</size> gives size 3.
        if (target && !ReadFloat(text, *target))
        {
            // One broken number must not cost the show its effect: the field
            // keeps what it held and the rest of the effect is read.
            LogMessage("Fx", "Effect " + name + " \"" + text + "\" is no number; kept " + FloatText(*target));
        }
    }
    *this = read;
    return true;
}

double CFx::GetRate(double seconds) const
{
    if (m_speed == 0.0f)
    {
        return 0.0;
    }
    // (1 + seconds) raised to 7·|speed|, minus 1. For one 0.025 s tick, speed 1 gives about 0.189
    // rad and speed 0.5 about 0.090, so doubling the speed slightly more than doubles the rate.
    const double magnitude = std::pow(1.0 + seconds, 7.0 * std::fabs(static_cast<double>(m_speed))) - 1.0;
    return m_speed < 0.0f ? -magnitude : magnitude;
}

double CFx::GetPeriod() const
{
    // Radians per tick times 40 ticks per second gives radians per second, so speed 1 yields 2π /
    // (40 × 0.189) ≈ 0.83 s per cycle whatever the sign.
    const double rate = std::fabs(GetRate(kEngineTick));
    return rate > 0.0 ? kTwoPi / (40.0 * rate) : 0.0;
}

bool CFx::IsMoving(const CFxState& state) const
{
    // Without speed the rate is exactly 0, and a step of 0 changes a settled
    // state in nothing: evaluated once, the effect keeps its value.
    return m_speed != 0.0f || !state.IsSettled();
}

bool CFx::Replace(const CFx& effect, CFxState& state)
{
    if (effect == *this)
    {
        return false;
    }
    if (effect.GetAlgorithm() != m_algorithm)
    {
        // Reset changes only the phase and offset; the last value and the random walk's current
        // segment carry over.
        state.Reset(effect.GetAlgorithm() == fxRandom);
    }
    *this = effect;
    return true;
}

void CFx::Evaluate(CFxState& state) const
{
    const double a = state.GetAngle();
    double x = 0.0;
    double y = 0.0;
    CRgba colour;
    switch (m_algorithm)
    {
    case fxCircle:
        x = std::sin(a);
        y = std::cos(a);
        break;
    case fxEight:
        x = std::sin(2.0 * a);
        y = std::cos(a);
        break;
    case fxInfinity:
        x = std::sin(a);
        y = std::cos(2.0 * a);
        break;
    // Walks the square's edges at constant speed, one edge per quarter turn: a = π/4 gives x = 0
    // on the top edge y = 1, and a = π gives the corner (1, -1).
    case fxSquare:
        if (a < kHalfPi)
        {
            x = 2.0 * a / kHalfPi - 1.0;
            y = 1.0;
        }
        else if (a < kPi)
        {
            x = 1.0;
            y = 1.0 - 2.0 * (a - kHalfPi) / kHalfPi;
        }
        else if (a < kThreeHalfPi)
        {
            x = 1.0 - 2.0 * (a - kPi) / kHalfPi;
            y = -1.0;
        }
        else
        {
            x = -1.0;
            y = 2.0 * (a - kThreeHalfPi) / kHalfPi - 1.0;
        }
        break;
    case fxPan:
        x = std::sin(a);
        break;
    case fxTilt:
        y = std::cos(a);
        break;
    // The walk follows the state's half phase rather than the angle, so the effect's offset does
    // not shift it.
    case fxRandom:
        state.NextRandomPoint(x, y, colour);
        break;
    case fxSinus:
        x = std::sin(a);
        break;
    case fxStep:
        x = a < kPi ? 1.0 : -1.0;
        break;
    case fxRamp:
        x = 2.0 * (a / kTwoPi) - 1.0;
        break;
    case fxInverseRamp:
        x = 1.0 - 2.0 * (a / kTwoPi);
        break;
    case fxRainbow:
        colour.SetHls(a / kTwoPi, 0.5f, 1.0f);
        break;
    default:
        break;
    }

    // Zero size resets the value to its type's default instead of writing a scaled zero.
    if (m_size == 0.0f)
    {
        state.ClearValue();
        return;
    }
    const double size = m_size;
    // The state's value type picks the outputs: a Float state keeps only x, so Tilt, which sets
    // only y, writes 0 there.
    switch (state.GetValueType())
    {
    case vtFloat:
        state.SetValue(CValue(static_cast<float>(size * x)));
        break;
    case vtCoordinate:
        state.SetValue(CValue(CCoordinate(static_cast<float>(size * x), static_cast<float>(size * y))));
        break;
    default:
    {
        CRgba scaled;
        scaled.Scaled(colour, m_size);
        state.SetValue(CValue(scaled));
        break;
    }
    }
}
