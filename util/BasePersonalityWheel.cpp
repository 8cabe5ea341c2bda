/*
 * Decides, per wheel unit class, which attribute unit types a personality wheel can drive. Some
 * types are accepted for a class outright. Others need the wheel to hold DMX ranges of a given
 * channel function, which Has asks through the subclass's CountRanges, or need HasShake or
 * HasRotation to answer true. Iris, focus, zoom, frost, CTC and any class above lamp defer to the
 * subclass's UnitClassOf instead.
 */
#include "util/BasePersonalityWheel.h"

namespace
{
// Unit classes.
enum
{
    // Values compared against m_unitClass; the switch below names every one from position to lamp.
    kClassPosition = 0,
    kClassDimmer = 1,
    kClassShutter = 2,
    kClassIris = 3,
    kClassFocus = 4,
    kClassZoom = 5,
    kClassFrost = 6,
    kClassColourMix = 7,
    kClassColourFix = 8,
    kClassCtc = 9,
    kClassGobo = 10,
    kClassPrism = 11,
    kClassLamp = 12
};

// Channel functions.
enum
{
    // Channel-function codes passed to CountRanges through Has; a type gated on one needs at least
    // one range with that function.
    kOn = 0,
    kOff = 1,
    kRandom = 7,
    kClosed = 6,
    kLinear = 8,
    kPulse = 9,
    kIndexMsb = 11,
    kRed = 16,
    kGreen = 18,
    kBlue = 20,
    kColdWhite = 22,
    kWarmWhite = 24,
    kAmber = 26,
    kUv = 28,
    kCyan = 30,
    kHueMsb = 36,
    kScroll = 42,
    kSpeed = 60
};
} // namespace

bool CBasePersonalityWheel::SupportsUnitType(int32_t t) const
{
    switch (m_unitClass)
    {
    case kClassPosition:
        // Unit types 0 and 1 are always available; type 2 also needs a range with the speed
        // function.
        return t == 0 || t == 1 || (t == 2 && Has(kSpeed));
    case kClassDimmer:
        return t == 3 || t == 4;
    case kClassShutter:
        switch (t)
        {
        case 5:
            return Has(kClosed) || Has(kOn);
        case 11:
            return Has(kLinear);
        case 12:
            return Has(kPulse);
        case 13:
            return Has(kRandom);
        default:
            return false;
        }
    case kClassColourMix:
        switch (t)
        {
        case 3:
        case 5:
            return Has(kRed) || Has(kGreen) || Has(kBlue);
        case 14:
        case 15:
            // Types 14 and 15 accept any of the listed emitter or hue functions, whereas types 3
            // and 5 want red, green or blue.
            return Has(kRed) || Has(kGreen) || Has(kBlue) || Has(kHueMsb) || Has(kColdWhite) ||
                   Has(kWarmWhite) || Has(kAmber) || Has(kUv);
        case 16:
            return Has(kCyan);
        default:
            return false;
        }
    case kClassColourFix:
        if (t >= 17 && t <= 19)
        {
            return true;
        }
        if (t >= 20 && t <= 22)
        {
            return Has(kScroll);
        }
        if (t == 23 || t == 24)
        {
            return Has(kRandom);
        }
        return false;
    case kClassGobo:
        switch (t)
        {
        case 27:
        case 29:
        case 31:
            return true;
        case 28:
        case 30:
        case 32:
            return HasRotation();
        case 33:
            return Has(kScroll);
        case 34:
            return Has(kIndexMsb);
        case 35:
            return HasShake();
        default:
            return false;
        }
    case kClassPrism:
        switch (t)
        {
        case 36:
            return true;
        case 37:
            return Has(kScroll);
        case 38:
            return HasShake();
        case 39:
            return HasRotation();
        case 40:
            return Has(kIndexMsb);
        default:
            return false;
        }
    case kClassLamp:
        return (t == 41 && Has(kOn)) || (t == 42 && Has(kOff));
    case kClassIris:
    case kClassFocus:
    case kClassZoom:
    case kClassFrost:
    case kClassCtc:
        return UnitClassOf(t) == m_unitClass;
    default:
        // A negative class gives false, and so does a class above lamp whose types the subclass
        // does not map back to it.
        return m_unitClass > kClassLamp && UnitClassOf(t) == m_unitClass;
    }
}
