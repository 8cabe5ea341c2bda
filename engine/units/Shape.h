#pragma once

#include "util/Coordinate.h"

#include <cstdint>
#include <string>

class CShapeOscillator;
class TiXmlElement;

// The movements of a shape value.
enum ShapeAlgorithm : uint32_t
{
    saCircle = 0,
    saEight = 1,
    saSquare = 2,
    saRandom = 3,
    saNone = 4,
};

// The names above; empty above 4.
std::string GetShapeAlgorithmName(uint32_t algorithm);
// The first of 0 to 3 whose name matches without regard to case, else None.
ShapeAlgorithm ParseShapeAlgorithm(const std::string& name);

// A position-only effect with separate horizontal and vertical sizes. The
// setters keep speed, sizes and offset from going negative.
class CShape
{
public:
    CShape() = default;

    uint32_t GetAlgorithm() const { return m_algorithm; }
    void SetAlgorithm(uint32_t algorithm) { m_algorithm = algorithm; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed);
    float GetSizeX() const { return m_sizeX; }
    void SetSizeX(float size);
    float GetSizeY() const { return m_sizeY; }
    void SetSizeY(float size);
    float GetOffset() const { return m_offset; }
    void SetOffset(float offset);

    bool operator==(const CShape& other) const;
    bool operator!=(const CShape& other) const { return !(*this == other); }
    bool operator<(const CShape& other) const { return m_algorithm < other.m_algorithm; }
    bool operator>(const CShape& other) const { return m_algorithm > other.m_algorithm; }
    CShape& operator*=(float factor);
    CShape& operator+=(const CShape& other);
    CShape& operator-=(const CShape& other);

    // "algorithm|speed|size x|size y|offset".
    std::string GetText() const;
    // False, with the shape as it was, when a field is not a number in full.
    bool FromText(const std::string& text);
    void WriteXml(TiXmlElement* element) const;
    // A number that does not convert keeps its field; false then.
    bool ReadXml(const TiXmlElement* element);

    // The coordinate at the oscillator's current angle.
    void Evaluate(CShapeOscillator& oscillator, CCoordinate& result) const;

private:
    uint32_t m_algorithm = saNone;
    float m_speed = 0.5f;
    float m_sizeX = 0.5f;
    float m_sizeY = 0.5f;
    float m_offset = 0.0f;
};
