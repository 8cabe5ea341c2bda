#pragma once

#include <cstdint>
#include <string>

class CFxState;
class TiXmlElement;

// The shape of an effect's movement. The numbers are stored in show files.
enum FxAlgorithm : uint32_t
{
    fxNone = 0,
    fxCircle = 1,
    fxEight = 2,
    fxInfinity = 3,
    fxSquare = 4,
    fxPan = 5,
    fxTilt = 6,
    fxRandom = 7,
    fxSinus = 8,
    fxStep = 9,
    fxRamp = 10,
    fxInverseRamp = 11,
    fxRainbow = 12,
    fxUnknown = 13,
};

// "None" for 13, an empty text above it.
std::string GetFxAlgorithmName(uint32_t algorithm);
// 13 when no name matches (letter case is ignored).
FxAlgorithm ParseFxAlgorithm(const std::string& name);

// Effect parameters: which movement, how fast, how large, how far shifted.
// The setters clamp; the text and XML readers store what they read.
class CFx
{
public:
    CFx() = default;
    CFx(uint32_t algorithm, float speed, float size, float offset);

    void Clear();

    uint32_t GetAlgorithm() const { return m_algorithm; }
    void SetAlgorithm(uint32_t algorithm) { m_algorithm = algorithm; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed);
    float GetSize() const { return m_size; }
    void SetSize(float size);
    float GetOffset() const { return m_offset; }
    void SetOffset(float offset);

    bool operator==(const CFx& other) const;
    bool operator!=(const CFx& other) const { return !(*this == other); }
    // Effects order by their algorithm number alone.
    bool operator<(const CFx& other) const;
    bool operator>(const CFx& other) const;

    // Fades act on the size alone, kept within 0..1.
    CFx& operator*=(float factor);
    CFx& Scale(float factor) { return *this *= factor; }
    CFx& operator+=(const CFx& other);
    CFx& operator-=(const CFx& other);

    // "algorithm|speed|size|size|offset".
    std::string GetText() const;
    // An empty text changes nothing. Otherwise the fields are cleared and
    // read in order until a segment that is not a number in full.
    void FromText(const std::string& text);

    // Appends the child elements algorithm, speed, size and offset.
    void WriteXml(TiXmlElement* element) const;
    // Reads those children. A number that does not convert leaves its
    // field as it was, with a log line; false only without an element.
    bool ReadXml(const TiXmlElement* element);

    // The phase increment in radians for a duration: the speed's sign is
    // the direction, its magnitude bends the rate exponentially.
    double GetRate(double seconds) const;
    // The cycle time in seconds at the engine's 40 Hz tick; 0 standing still.
    double GetPeriod() const;
    // Whether the effect moves from tick to tick, or, standing, has not yet
    // been evaluated where it stands (the state's phases not yet settled).
    bool IsMoving(const CFxState& state) const;
    // The effect at the state's current angle, into the state's value.
    void Evaluate(CFxState& state) const;
    // Takes effect in place of this one, the running state of which is
    // state. A new movement starts its cycle again (a random walk from a
    // random angle); a new speed, size or offset carries on from where it
    // is. False when effect is this one already.
    bool Replace(const CFx& effect, CFxState& state);

private:
    // Kept unsigned as stored; ordered as signed numbers.
    uint32_t m_algorithm = fxNone;
    float m_speed = 0.0f;
    float m_size = 0.0f;
    float m_offset = 0.0f;
};
