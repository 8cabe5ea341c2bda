/*
 * Exercises the base wheel's rule for which unit types a wheel supports, using a fake whose range
 * counts, shake and rotation flags are fixed by each case. The answers change with the wheel's
 * unit class, with how many ranges it has for certain function ids, with both flags and with
 * UnitClassOf, which the fake serves from a small table. The support table sweeps types -1 to 61
 * through Supported and compares the whole list for each case. Defaults of the personality mode
 * and the bank lookup of the playback manager are checked at the end.
 */
#include "util/BasePersonalityWheel.h"

#include "util/BasePersonalityMode.h"
#include "util/BasePlaybackManager.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
class CFakeWheel : public CBasePersonalityWheel
{
public:
    CFakeWheel(int32_t unitClass, std::vector<int32_t> functions, bool shake = false, bool rotation = false)
        : CBasePersonalityWheel(unitClass), m_functions(std::move(functions)), m_shake(shake),
          m_rotation(rotation)
    {
    }

    // Counts the entries equal to the function, so a list such as {7, 7, 42} gives two ranges for
    // 7.
    uint32_t CountRanges(int32_t function) const override
    {
        uint32_t count = 0;
        for (int32_t f : m_functions)
        {
            count += f == function ? 1 : 0;
        }
        return count;
    }
    bool HasShake() const override { return m_shake; }
    bool HasRotation() const override { return m_rotation; }

protected:
    // A few rows of the unit-type table: Iris and Iris FX to Iris, Colour 2
    // to Colour Fix, Custom 1 to Custom.
    int32_t UnitClassOf(int32_t unitType) const override
    {
        // A type missing from the table gets class -1.
        static const std::map<int32_t, int32_t> classes = {{6, 3}, {7, 3}, {18, 8}, {52, 22}};
        const auto found = classes.find(unitType);
        return found == classes.end() ? -1 : found->second;
    }

private:
    std::vector<int32_t> m_functions;
    bool m_shake;
    bool m_rotation;
};

// Collects the supported types in ascending order; each case compares the whole vector, so an
// extra or missing type at either end of the sweep fails it.
std::vector<int32_t> Supported(const CBasePersonalityWheel& wheel)
{
    std::vector<int32_t> types;
    for (int32_t t = -1; t <= 61; ++t)
    {
        if (wheel.SupportsUnitType(t))
        {
            types.push_back(t);
        }
    }
    return types;
}
} // namespace

TEST(BasePersonalityWheel, DefaultsAndAccessors)
{
    // A new wheel reports the class it was built with, an empty label and a time of -1.
    const CFakeWheel wheel(10, {});
    EXPECT_EQ("", wheel.GetLabel());
    EXPECT_EQ(10, wheel.GetUnitClass());
    EXPECT_FLOAT_EQ(-1.0f, wheel.GetTime());
}

TEST(BasePersonalityWheel, SupportTable)
{
    struct Case
    {
        const char* name;
        CFakeWheel wheel;
        std::vector<int32_t> types;
    };
    // Each case lists every supported type. A shutter with no ranges supports nothing, one range
    // of function 0 adds type 5, and a position wheel gains type 2 from one range of function 60.
    const Case cases[] = {
        {"position", CFakeWheel(0, {}), {0, 1}},
        {"position with speed", CFakeWheel(0, {60}), {0, 1, 2}},
        {"dimmer", CFakeWheel(1, {}), {3, 4}},
        {"shutter with only On", CFakeWheel(2, {0}), {5}},
        {"shutter with strobes", CFakeWheel(2, {6, 8, 9, 7}), {5, 11, 12, 13}},
        {"shutter with nothing", CFakeWheel(2, {}), {}},
        {"colour mix with only cyan", CFakeWheel(7, {30}), {16}},
        {"colour mix RGB", CFakeWheel(7, {16, 18, 20}), {3, 5, 14, 15}},
        {"colour mix amber only", CFakeWheel(7, {26}), {14, 15}},
        {"colour fix plain", CFakeWheel(8, {}), {17, 18, 19}},
        {"colour fix scroll and random", CFakeWheel(8, {42, 7}), {17, 18, 19, 20, 21, 22, 23, 24}},
        {"gobo plain", CFakeWheel(10, {}), {27, 29, 31}},
        {"gobo full", CFakeWheel(10, {42, 11}, true, true), {27, 28, 29, 30, 31, 32, 33, 34, 35}},
        {"prism full", CFakeWheel(11, {42, 11}, true, true), {36, 37, 38, 39, 40}},
        {"prism plain", CFakeWheel(11, {}), {36}},
        {"lamp", CFakeWheel(12, {0, 1}), {41, 42}},
        {"lamp off only", CFakeWheel(12, {1}), {42}},
        {"iris by class", CFakeWheel(3, {}), {6, 7}},
        {"custom by class", CFakeWheel(22, {}), {52}},
        {"unknown class", CFakeWheel(-5, {0, 1, 60}), {}},
    };
    // The class-only cases have no ranges and get their types from UnitClassOf (6 and 7 for class
    // 3, 52 for class 22), while class -5 supports nothing despite having ranges.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.types, Supported(c.wheel)) << c.name;
    }
}

TEST(BasePersonalityWheel, ColourFixNeverSupportsColour3Random)
{
    // Two ranges of function 7, one of 42 and both flags still leave type 25 unsupported for class
    // 8.
    const CFakeWheel wheel(8, {7, 7, 42}, true, true);
    EXPECT_FALSE(wheel.SupportsUnitType(25));
}

namespace
{
// Empty subclass, so the mode's defaults are read with nothing overridden.
class CFakeMode : public CBasePersonalityMode
{
};

class CFakePlaybacks : public CBasePlaybackManager
{
public:
    // Writes the protected bank fields directly so GetBank can be checked against known values.
    void SetBanks(int32_t fader, int32_t button)
    {
        m_faderBank = fader;
        m_buttonBank = button;
    }
};
} // namespace

TEST(BasePersonalityMode, Defaults)
{
    const CFakeMode mode;
    EXPECT_EQ("", mode.GetLabel());
    EXPECT_EQ(9, mode.GetMatrixMapping());
    EXPECT_EQ(0, mode.GetMatrixWidth());
}

TEST(BasePlaybackManager, BanksByKind)
{
    CFakePlaybacks playbacks;
    EXPECT_EQ(0, playbacks.GetBank(0));
    EXPECT_EQ(8, playbacks.GetBankSize());
    playbacks.SetBanks(3, 5);
    // Kind 0 reads the fader bank and 1 the button bank; 2 and -1 give 0 whatever the banks hold.
    EXPECT_EQ(3, playbacks.GetBank(0));
    EXPECT_EQ(5, playbacks.GetBank(1));
    EXPECT_EQ(0, playbacks.GetBank(2));
    EXPECT_EQ(0, playbacks.GetBank(-1));
}
