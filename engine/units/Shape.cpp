/*
 * Implements the shape value: clamped setters, arithmetic that acts on the two sizes only, a
 * bar-separated text form, an XML form with one child element per field, and evaluation at an
 * oscillator's angle. Evaluate reads the angle from CShapeOscillator, maps it to a point in the
 * square from -1 to 1 for the chosen algorithm, scales it by the sizes and stores the result back
 * in the oscillator. For the random walk it asks the oscillator for its current point instead of
 * using the angle.
 */
#include "engine/units/Shape.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/units/ShapeOscillator.h"
#include "util/Log.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
// Indexed by ShapeAlgorithm, so the order must match the enum, with None last at 4.
const char* const kNames[] = {"Circle", "Eight", "Square", "Random", "None"};
const float kHalfPiF = 1.57079633f;
const float kPiF = 3.14159265f;
const float kThreeHalfPiF = 4.71238898f;

float NotNegative(float value)
{
    // NaN and negative values become 0; positive infinity passes through.
    return value < 0.0f || std::isnan(value) ? 0.0f : value;
}

std::string FloatText(float value)
{
    char text[32];
    // Nine significant digits are enough to write any float so that reading it back gives the same
    // value, e.g. 0.1f is written as 0.100000001.
    std::snprintf(text, sizeof(text), "%.*g", 9, static_cast<double>(value));
    return text;
}

bool ReadNumber(const std::string& text, float& value)
{
    // Infinity is matched by name before the general conversion; lexical_cast needs the whole text
    // to be a number, so "1.5x" fails and value stays unchanged.
    if (IsSameNameIgnoringCase(text, "infinity"))
    {
        value = INFINITY;
        return true;
    }
    if (IsSameNameIgnoringCase(text, "-infinity"))
    {
        value = -INFINITY;
        return true;
    }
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
} // namespace

std::string GetShapeAlgorithmName(uint32_t algorithm)
{
    // Index 0 to 4 gives a name; 5 and above give an empty string.
    return algorithm <= saNone ? kNames[algorithm] : std::string();
}

ShapeAlgorithm ParseShapeAlgorithm(const std::string& name)
{
    // The loop stops before saNone, so "None" and any unknown name both end in saNone.
    for (uint32_t i = 0; i < saNone; ++i)
    {
        if (IsSameNameIgnoringCase(name, kNames[i]))
        {
            return static_cast<ShapeAlgorithm>(i);
        }
    }
    return saNone;
}

void CShape::SetSpeed(float speed)
{
    m_speed = NotNegative(speed);
}

void CShape::SetSizeX(float size)
{
    m_sizeX = NotNegative(size);
}

void CShape::SetSizeY(float size)
{
    m_sizeY = NotNegative(size);
}

void CShape::SetOffset(float offset)
{
    m_offset = NotNegative(offset);
}

bool CShape::operator==(const CShape& other) const
{
    return m_algorithm == other.m_algorithm && m_speed == other.m_speed && m_sizeX == other.m_sizeX &&
           m_sizeY == other.m_sizeY && m_offset == other.m_offset;
}

CShape& CShape::operator*=(float factor)
{
    // Only the sizes scale; speed, offset and algorithm stay. A negative factor clamps both sizes
    // to 0, e.g. 0.5 times -1.
    SetSizeX(m_sizeX * factor);
    SetSizeY(m_sizeY * factor);
    return *this;
}

CShape& CShape::operator+=(const CShape& other)
{
    SetSizeX(m_sizeX + other.m_sizeX);
    SetSizeY(m_sizeY + other.m_sizeY);
    return *this;
}

CShape& CShape::operator-=(const CShape& other)
{
    // A difference below zero clamps to 0, e.g. 0.3 minus 0.5 gives size 0.
    SetSizeX(m_sizeX - other.m_sizeX);
    SetSizeY(m_sizeY - other.m_sizeY);
    return *this;
}

std::string CShape::GetText() const
{
    // The algorithm is written as its number, e.g. a default shape gives "4|0.5|0.5|0.5|0".
    return std::to_string(m_algorithm) + "|" + FloatText(m_speed) + "|" + FloatText(m_sizeX) + "|" +
           FloatText(m_sizeY) + "|" + FloatText(m_offset);
}

bool CShape::FromText(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // Splits at every bar; text without a bar gives one piece, and a trailing bar gives an empty
    // last piece.
    while (true)
    {
        const size_t bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
        {
            break;
        }
        start = bar + 1;
    }
    // Pieces beyond the fifth are ignored; "0|1|2|3" has only four and is refused.
    if (pieces.size() < 5)
    {
        return false;
    }
    // Fields are parsed into a separate shape and copied over only when all five converted.
    CShape read;
    float numbers[4];
    try
    {
        read.m_algorithm = boost::lexical_cast<uint32_t>(pieces[0]);
    }
    catch (const boost::bad_lexical_cast&)
    {
        return false;
    }
    for (int i = 0; i < 4; ++i)
    {
        if (!ReadNumber(pieces[static_cast<size_t>(i) + 1], numbers[i]))
        {
            return false;
        }
    }
    read.m_speed = numbers[0];
    read.m_sizeX = numbers[1];
    read.m_sizeY = numbers[2];
    read.m_offset = numbers[3];
    *this = read;
    return true;
}

void CShape::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    const std::pair<const char*, std::string> children[] = {{"algorithm", GetShapeAlgorithmName(m_algorithm)},
                                                            {"speed", FloatText(m_speed)},
                                                            {"size_x", FloatText(m_sizeX)},
                                                            {"size_y", FloatText(m_sizeY)},
                                                            {"offset", FloatText(m_offset)}};
    for (const auto& child : children)
    {
        // InsertEndChild copies the node, so the element and its text can be locals.
        TiXmlElement node(child.first);
        node.InsertEndChild(TiXmlText(child.second));
        element->InsertEndChild(node);
    }
}

bool CShape::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return false;
    }
    bool ok = true;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const char* text = child->GetText();
        // A child without text is skipped and leaves its field as it was, as does any child whose
        // name is not one of the five.
        if (!text)
        {
            continue;
        }
        const std::string name = child->ValueStr();
        float* target = nullptr;
        if (name == "algorithm")
        {
            const ShapeAlgorithm algorithm = ParseShapeAlgorithm(text);
            // None and unknown names leave the current algorithm in place.
            if (algorithm != saNone)
            {
                m_algorithm = algorithm;
            }
            continue;
        }
        if (name == "speed")
        {
            target = &m_speed;
        }
        else if (name == "size_x")
        {
            target = &m_sizeX;
        }
        else if (name == "size_y")
        {
            target = &m_sizeY;
        }
        else if (name == "offset")
        {
            target = &m_offset;
        }
        // A failed conversion is logged and the loop goes on, so the remaining fields are still
        // read.
        if (target && !ReadNumber(text, *target))
        {
            LogMessage("Shape",
                       "Shape " + name + " \"" + text + "\" is no number; kept " + FloatText(*target));
            ok = false;
        }
    }
    return ok;
}

void CShape::Evaluate(CShapeOscillator& oscillator, CCoordinate& result) const
{
    const float a = oscillator.GetAngle();
    float x = 0.0f;
    float y = 0.0f;
    switch (m_algorithm)
    {
    case saCircle:
        // Circle starts at the top, (0, 1), and at a = π/2 reaches (1, 0).
        x = std::sin(a);
        y = std::cos(a);
        break;
    case saEight:
        // Doubling the angle in x makes x swing twice per turn of y, tracing a figure eight.
        x = std::sin(2.0f * a);
        y = std::cos(a);
        break;
    case saSquare:
        // Square traces the edges clockwise from the top left: top from x = -1 to 1, right side
        // down, bottom back, left side up; e.g. a = π/4 gives (0, 1).
        if (a < kHalfPiF)
        {
            x = 2.0f * a / kHalfPiF - 1.0f;
            y = 1.0f;
        }
        else if (a < kPiF)
        {
            x = 1.0f;
            y = 1.0f - 2.0f * (a - kHalfPiF) / kHalfPiF;
        }
        else if (a < kThreeHalfPiF)
        {
            x = 1.0f - 2.0f * (a - kPiF) / kHalfPiF;
            y = -1.0f;
        }
        else
        {
            x = -1.0f;
            y = 2.0f * (a - kThreeHalfPiF) / kHalfPiF - 1.0f;
        }
        break;
    case saRandom:
        oscillator.NextRandomPoint(x, y);
        break;
    default:
        break;
    }
    // The unit point is scaled by the sizes; None leaves x and y at 0, so the result is the
    // origin.
    result = CCoordinate(m_sizeX * x, m_sizeY * y);
    oscillator.SetResult(result);
}
