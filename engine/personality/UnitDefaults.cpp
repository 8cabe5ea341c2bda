/*
 * Fills a CValue with the resting value of an attribute type, or with the full-output value when
 * the name is highlight. Each function assigns only in its listed cases and in the speed range.
 * Any other type leaves the caller's value as it came in, so a caller can preset a fallback before
 * calling.
 */
#include "engine/personality/UnitDefaults.h"

#include "engine/core/Fx.h"
#include "util/Coordinate.h"
#include "util/Frame.h"
#include "util/Rgba.h"

void GetDefaultUnitValue(FixtureClass /*fixtureClass*/, UnitType type, CValue& value)
{
    switch (type)
    {
    case utPosition:
        value = CValue(CCoordinate(0.0f, 0.0f));
        break;
    case utShape:
    case utIntensityFx:
    case utIrisFx:
    case utColourMixFx:
        value = CValue(CFx());
        break;
    case utShutter:
    case utLad:
    case utStandAlone:
    case utDisplay:
        value = CValue(false);
        break;
    case utFocus:
    case utZoom:
        value = CValue(0.5f);
        break;
    case utColourRgb:
        // RGB rests at black with full alpha. CMY and the three colour types rest at 255 on every
        // channel.
        value = CValue(CRgba(0, 0, 0, 255));
        break;
    case utColourCmy:
    case utColour1:
    case utColour2:
    case utColour3:
        value = CValue(CRgba(255, 255, 255, 255));
        break;
    case utGobo1:
    case utGobo2:
    case utGobo3:
    case utPrism:
    case utMacro:
        value = CValue(0u);
        break;
    case utFrame:
        value = CValue(CFrame());
        break;
    case utLampOn:
    case utLampOff:
    case utReset:
        break;
    default:
        // Types from utSpeed up to, but not including, utParked rest at 0.0. Anything from
        // utParked on is left untouched.
        if (type >= utSpeed && type < utParked)
        {
            value = CValue(0.0f);
        }
        break;
    }
}

void GetHighlightUnitValue(const std::string& name, FixtureClass fixtureClass, UnitType type, CValue& value)
{
    // The name match ignores case, so HighLight also selects these values. Any other name falls
    // back to the default table.
    if (!IsSameNameIgnoringCase(name, "highlight"))
    {
        GetDefaultUnitValue(fixtureClass, type, value);
        return;
    }
    switch (type)
    {
    case utPosition:
        value = CValue(CCoordinate(1.0f, 1.0f));
        break;
    case utShutter:
    case utStandAlone:
        value = CValue(false);
        break;
    case utFocus:
    case utZoom:
        value = CValue(0.5f);
        break;
    case utColourRgb:
    case utColourCmy:
    case utColour1:
    case utColour2:
    case utColour3:
        // Every colour type, RGB included, shows 255 on all channels here, unlike the default
        // where RGB is black.
        value = CValue(CRgba(255, 255, 255, 255));
        break;
    case utGobo1:
    case utGobo2:
    case utGobo3:
    case utPrism:
    case utMacro:
        value = CValue(0u);
        break;
    case utFrame:
        value = CValue(CFrame());
        break;
    case utShape:
    case utIntensityFx:
    case utIrisFx:
    case utColourMixFx:
    case utLampOn:
    case utLampOff:
    case utReset:
    case utLad:
    case utDisplay:
        break;
    default:
        if (type >= utSpeed && type < utParked)
        {
            // The same speed range that rests at 0.0 is driven to 1.0 for highlight.
            value = CValue(1.0f);
        }
        break;
    }
}
