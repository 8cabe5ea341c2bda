/*
 * Turns a sub's personality reference into attribute units, then wires them together. Build runs
 * three phases in order: BuildUnits creates the fixed unit kinds from wheels found by type or
 * class, the sub then builds its custom units (which the factory below answers with BuildCustom),
 * and BuildMergesAndLinks registers merges for the types the new units support and hands each unit
 * pointers to its neighbours. Every unit is read back from its sub slot through a checked cast, so
 * a slot holding another kind counts as empty. One static factory instance installs itself on each
 * sub before building.
 */
#include "engine/units/UnitBuilder.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/FixtureVocabulary.h"
#include "engine/personality/PersMode.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersRef.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitBarrel.h"
#include "engine/units/UnitColour.h"
#include "engine/units/UnitCustom.h"
#include "engine/units/UnitDisplay.h"
#include "engine/units/UnitFrame.h"
#include "engine/units/UnitFrost.h"
#include "engine/units/UnitGobo.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitIris.h"
#include "engine/units/UnitLad.h"
#include "engine/units/UnitLamp.h"
#include "engine/units/UnitLinear.h"
#include "engine/units/UnitMacro.h"
#include "engine/units/UnitParked.h"
#include "engine/units/UnitPosition.h"
#include "engine/units/UnitPrism.h"
#include "engine/units/UnitReset.h"
#include "engine/units/UnitShutter.h"
#include "engine/units/UnitStandAlone.h"

typedef CFixtureSub S;

CUnitBuilder::CUnitBuilder(CFixtureSub& sub) : m_sub(sub) {}

std::vector<CPersWheel*> CUnitBuilder::GetWheels(const CPersRef& reference, UnitClass unitClass)
{
    std::vector<CPersWheel*> wheels;
    // Null cells are skipped, so a reference with only a model or only a mode still yields that
    // one's wheels. An empty result means the class has no wheels.
    auto collect = [&wheels, unitClass](const CPersSub* cell)
    {
        if (!cell)
        {
            return;
        }
        for (uint32_t i = 0; i < cell->CountWheels(unitClass); ++i)
        {
            wheels.push_back(cell->GetWheel(unitClass, i));
        }
    };
    // A sub-level cell replaces model and mode entirely. Otherwise, with two model wheels and one
    // mode wheel of the class, the result is model0, model1, mode0.
    if (reference.GetSub())
    {
        collect(reference.GetSub());
    }
    else
    {
        collect(reference.GetModel());
        collect(reference.GetMode());
    }
    return wheels;
}

// An empty slot also yields null, because dynamic_cast of a null pointer is null, so every caller
// tests the result before using it.
template <class TUnit> TUnit* CUnitBuilder::Unit(int slot) const
{
    // Checked: a slot may hold a unit of another kind than the one its
    // name promises, and that unit must never be linked as this kind.
    return dynamic_cast<TUnit*>(m_sub.GetUnit(static_cast<S::TUnitSlot>(slot)));
}

// The order matters: BuildMergesAndLinks reads every slot, including the custom one, so the custom
// units must exist before it runs or their custom types would get no merge.
void CUnitBuilder::Build()
{
    BuildUnits();
    m_sub.BuildCustomUnits();
    BuildMergesAndLinks();
}

// Creates the custom unit lazily on the first custom-class wheel, so a sub with none leaves its
// slot untouched. If the slot holds another kind, the checked cast fails and a new custom unit
// replaces it. Wheels are appended in GetWheels order.
void CUnitBuilder::BuildCustom()
{
    for (CPersWheel* wheel : GetWheels(m_sub.PeekPersRef(), ucCustom))
    {
        if (!Unit<CUnitCustom>(S::usCustom))
        {
            m_sub.SetUnit(S::usCustom, new CUnitCustom(&m_sub));
        }
        Unit<CUnitCustom>(S::usCustom)->AddWheel(wheel);
    }
}

// Each block looks up one wheel and, when it is found, creates a unit, puts it in its slot and
// configures it. A type with no wheel leaves its slot as it was. Colour, gobo, macro and parked
// units collect several wheels into one unit; the other kinds take one wheel each.
void CUnitBuilder::BuildUnits()
{
    const CPersRef& reference = m_sub.PeekPersRef();
    CIntensityMaster* master = m_sub.GetIntensityMaster();

    // Lazily creates the colour unit so that it exists only if some wheel feeds it. Each call
    // re-reads the slot, so every wheel and channel lands in the same unit.
    auto colour = [this, master]()
    {
        if (!Unit<CUnitColour>(S::usColour))
        {
            m_sub.SetUnit(S::usColour, new CUnitColour(&m_sub, master));
        }
        return Unit<CUnitColour>(S::usColour);
    };

    // A missing utColour2 does not stop utColour3 from being added, so wheel indexes inside the
    // unit count only the wheels actually found.
    for (UnitType type : {utColour1, utColour2, utColour3})
    {
        if (CPersWheel* wheel = reference.FindWheel(type))
        {
            colour()->AddWheel(wheel);
        }
    }
    // Every colour-mix wheel offers its first range for each function from cfRed through
    // cfYellowLsb. SetChannelFunction drops undefined ranges, so absent functions stay unset, and
    // a later wheel overwrites an earlier one for the same function. Calling colour() here creates
    // the colour unit for any mix wheel, even one whose ranges all turn out undefined.
    const std::vector<CPersWheel*> mixWheels = GetWheels(reference, ucColourMix);
    for (CPersWheel* wheel : mixWheels)
    {
        for (uint32_t function = cfRed; function <= cfYellowLsb; ++function)
        {
            colour()->SetChannelFunction(wheel->FindRange(static_cast<ChannelFunction>(function), 0));
        }
    }
    // Hue and saturation are taken in a second pass, and only from a wheel that has at least one
    // hue range. A saturation range is never taken on its own.
    for (CPersWheel* wheel : mixWheels)
    {
        if (wheel->CountRanges(cfHueMsb) > 0)
        {
            colour()->SetChannelFunction(wheel->FindRange(cfHueMsb, 0));
            colour()->SetChannelFunction(wheel->FindRange(cfSaturationMsb, 0));
        }
    }

    // Gobo units need the sub's gobo manager; without one, gobo wheels are not used at all.
    if (CGoboManager* goboManager = m_sub.GetGoboManager())
    {
        for (UnitType type : {utGobo1, utGobo2, utGobo3})
        {
            if (CPersWheel* wheel = reference.FindWheel(type))
            {
                if (!Unit<CUnitGobo>(S::usGobo))
                {
                    m_sub.SetUnit(S::usGobo, new CUnitGobo(&m_sub, goboManager));
                }
                Unit<CUnitGobo>(S::usGobo)->AddWheel(wheel);
            }
        }
    }

    if (CPersWheel* wheel = reference.FindWheel(utPrism))
    {
        m_sub.SetUnit(S::usPrism, new CUnitPrism(&m_sub, wheel));
    }

    // SetWheel is called on the same macro unit once per macro-class wheel, in GetWheels order.
    for (CPersWheel* wheel : GetWheels(reference, ucMacro))
    {
        if (!Unit<CUnitMacro>(S::usMacro))
        {
            m_sub.SetUnit(S::usMacro, new CUnitMacro(&m_sub));
        }
        Unit<CUnitMacro>(S::usMacro)->SetWheel(wheel);
    }

    if (CPersWheel* wheel = reference.FindWheel(utDimmer))
    {
        CUnitIntensity* intensity = new CUnitIntensity(&m_sub, master);
        m_sub.SetUnit(S::usIntensity, intensity);
        intensity->SetChannel(wheel->FindRange(cfControl, 0));
        intensity->SetChannel(wheel->FindRange(cfControlLsb, 0));
    }
    // A conventional fixture gets an intensity unit even without a dimmer wheel, with no channel
    // set, so the linking phase still has an intensity unit to hand to shutter, colour and the
    // other units.
    const CPersModel* model = reference.GetModel();
    if (!Unit<CUnitIntensity>(S::usIntensity) && model && model->GetFixtureClass() == fcConventional)
    {
        m_sub.SetUnit(S::usIntensity, new CUnitIntensity(&m_sub, master));
    }

    if (CPersWheel* wheel = reference.FindWheel(utIris))
    {
        CUnitIris* iris = new CUnitIris(&m_sub);
        iris->SetWheel(wheel);
        m_sub.SetUnit(S::usIris, iris);
    }

    // One linear class serves all five types: each entry gets its own unit, tagged with its type,
    // in its own slot.
    const struct
    {
        UnitType type;
        S::TUnitSlot slot;
    } linear[] = {
        {utFocus, S::usFocus}, {utZoom, S::usZoom}, {utFan, S::usFan}, {utCtc, S::usCtc}, {utFog, S::usFog}};
    for (const auto& entry : linear)
    {
        if (CPersWheel* wheel = reference.FindWheel(entry.type))
        {
            CUnitLinear* unit = new CUnitLinear(&m_sub, entry.type);
            unit->SetWheel(wheel);
            m_sub.SetUnit(entry.slot, unit);
        }
    }

    // Pan and tilt ranges are set only when defined, so a fixture without 16-bit pan simply skips
    // cfPanLsb. The angles come from the model only when a model exists, and the wheel is attached
    // last.
    if (CPersWheel* wheel = reference.FindWheel(utPosition))
    {
        CUnitPosition* position = new CUnitPosition(&m_sub);
        m_sub.SetUnit(S::usPosition, position);
        for (ChannelFunction function : {cfPan, cfPanLsb, cfTilt, cfTiltLsb})
        {
            const CDmxFunction range = wheel->FindRange(function, 0);
            if (range.IsDefined())
            {
                position->SetChannel(range);
            }
        }
        if (model)
        {
            position->SetAnglePan(model->GetAnglePan());
            position->SetAngleTilt(model->GetAngleTilt());
        }
        position->SetWheel(wheel);
    }

    // The remaining single-wheel kinds follow one pattern: create the unit, put it in its slot,
    // then attach the wheel.
    if (CPersWheel* wheel = reference.FindWheel(utShutter))
    {
        CUnitShutter* shutter = new CUnitShutter(&m_sub, master);
        m_sub.SetUnit(S::usShutter, shutter);
        shutter->SetWheel(wheel);
    }

    if (CPersWheel* wheel = reference.FindWheel(utFrost))
    {
        CUnitFrost* frost = new CUnitFrost(&m_sub);
        m_sub.SetUnit(S::usFrost, frost);
        frost->SetWheel(wheel);
    }

    if (CPersWheel* wheel = reference.FindWheel(utLampOn))
    {
        CUnitLamp* lamp = new CUnitLamp(&m_sub);
        m_sub.SetUnit(S::usLamp, lamp);
        lamp->SetWheel(wheel);
    }

    if (CPersWheel* wheel = reference.FindWheel(utReset))
    {
        CUnitReset* reset = new CUnitReset(&m_sub);
        m_sub.SetUnit(S::usReset, reset);
        reset->SetWheel(wheel);
    }

    // One parked unit collects every parked-class wheel, and each AddWheel call also receives the
    // sub.
    const std::vector<CPersWheel*> parked = GetWheels(reference, ucParked);
    if (!parked.empty())
    {
        CUnitParked* unit = new CUnitParked(&m_sub);
        m_sub.SetUnit(S::usParked, unit);
        for (CPersWheel* wheel : parked)
        {
            unit->AddWheel(&m_sub, wheel);
        }
    }

    if (CPersWheel* wheel = reference.FindWheel(utLad))
    {
        CUnitLad* lad = new CUnitLad(&m_sub);
        m_sub.SetUnit(S::usLad, lad);
        lad->SetWheel(wheel);
    }

    if (CPersWheel* wheel = reference.FindWheel(utFrame))
    {
        CUnitFrame* frame = new CUnitFrame(&m_sub);
        m_sub.SetUnit(S::usFrame, frame);
        frame->SetWheel(wheel);
    }

    if (CPersWheel* wheel = reference.FindWheel(utStandAlone))
    {
        CUnitStandAlone* standAlone = new CUnitStandAlone(&m_sub);
        m_sub.SetUnit(S::usStandAlone, standAlone);
        standAlone->SetWheel(wheel);
    }

    if (CPersWheel* wheel = reference.FindWheel(utBarrel))
    {
        CUnitBarrel* barrel = new CUnitBarrel(&m_sub);
        m_sub.SetUnit(S::usBarrel, barrel);
        barrel->SetWheel(wheel);
    }

    if (CPersWheel* wheel = reference.FindWheel(utDisplay))
    {
        CUnitDisplay* display = new CUnitDisplay(&m_sub);
        m_sub.SetUnit(S::usDisplay, display);
        display->SetWheel(wheel);
    }
}

// Every slot is read once at the start, and an unbuilt neighbour reads as null, so each link
// setter may receive null. Some types are offered to AddMerge by several units: utDimmer by
// intensity and colour, and utShutter by shutter, intensity, colour and gobo.
void CUnitBuilder::BuildMergesAndLinks()
{
    CUnitPosition* position = Unit<CUnitPosition>(S::usPosition);
    CUnitShutter* shutter = Unit<CUnitShutter>(S::usShutter);
    CUnitIntensity* intensity = Unit<CUnitIntensity>(S::usIntensity);
    CUnitColour* colour = Unit<CUnitColour>(S::usColour);
    CUnitGobo* gobo = Unit<CUnitGobo>(S::usGobo);
    CUnitPrism* prism = Unit<CUnitPrism>(S::usPrism);
    CUnitFrost* frost = Unit<CUnitFrost>(S::usFrost);
    CUnitMacro* macro = Unit<CUnitMacro>(S::usMacro);
    CUnitLinear* focus = Unit<CUnitLinear>(S::usFocus);
    CUnitLinear* fan = Unit<CUnitLinear>(S::usFan);

    // Registers a merge only for a type the unit itself reports supporting, so optional features
    // follow each unit's Supports.
    auto mergeIf = [this](const CUnit* unit, UnitType type)
    {
        if (unit->Supports(type))
        {
            m_sub.AddMerge(type);
        }
    };

    // A position unit always registers position and shape; speed is registered only when the unit
    // supports it.
    if (position)
    {
        m_sub.AddMerge(utPosition);
        m_sub.AddMerge(utShape);
        mergeIf(position, utSpeed);
    }
    if (shutter)
    {
        for (UnitType type : {utShutter, utStrobeLinear, utStrobePulse, utStrobeRandom})
        {
            mergeIf(shutter, type);
        }
        // Several links run both ways. The shutter gets the intensity here, and the intensity gets
        // the shutter below.
        shutter->LinkIntensity(intensity);
        shutter->LinkColour(colour);
        shutter->LinkGobo(gobo);
        shutter->LinkMacro(macro);
    }
    if (intensity)
    {
        m_sub.AddMerge(utDimmer);
        m_sub.AddMerge(utIntensityFx);
        mergeIf(intensity, utShutter);
        mergeIf(intensity, utStrobeLinear);
        intensity->SetShutterUnit(shutter);
        intensity->SetGoboUnit(gobo);
    }
    if (colour)
    {
        if (colour->Supports(utColourRgb))
        {
            m_sub.AddMerge(utColourRgb);
            m_sub.AddMerge(utColourMixFx);
        }
        mergeIf(colour, utColourCmy);
        const UnitType wheelTypes[] = {utColour1, utColour2, utColour3};
        // Merges follow the unit's wheel count, not the wheel types that were found. For example,
        // with utColour1 and utColour3 wheels present, the unit holds two wheels and registers
        // utColour1 and utColour2. The i < 3 bound matches the three-entry table.
        for (uint32_t i = 0; i < colour->GetCountWheel() && i < 3; ++i)
        {
            m_sub.AddMerge(wheelTypes[i]);
        }
        // Walks every enum value from utColour1Scroll to utColour3Random by number, so it covers
        // whatever lies between those two. mergeIf keeps only the types the colour unit supports.
        for (uint32_t type = utColour1Scroll; type <= utColour3Random; ++type)
        {
            mergeIf(colour, static_cast<UnitType>(type));
        }
        // Colour can drive utDimmer when it has mix channels, which may register utDimmer a second
        // time after the intensity block.
        if (colour->Supports(utDimmer))
        {
            m_sub.AddMerge(utDimmer);
            m_sub.AddMerge(utIntensityFx);
        }
        mergeIf(colour, utShutter);
        mergeIf(colour, utStrobeLinear);
        colour->SetIntensityUnit(intensity);
        colour->SetShutterUnit(shutter);
        colour->SetGoboUnit(gobo);
        colour->SetMacroUnit(macro);
    }
    if (gobo)
    {
        const UnitType wheelTypes[] = {utGobo1, utGobo2, utGobo3};
        for (uint32_t i = 0; i < gobo->GetCountWheel() && i < 3; ++i)
        {
            m_sub.AddMerge(wheelTypes[i]);
        }
        for (UnitType type : {utGoboScroll, utGoboShake, utGobo1Rotation, utGobo2Rotation, utGobo3Rotation,
                              utGoboIndex, utShutter, utStrobeLinear})
        {
            mergeIf(gobo, type);
        }
        gobo->SetFocusUnit(focus);
        gobo->SetFrostUnit(frost);
        gobo->SetIntensityUnit(intensity);
        gobo->SetPrismUnit(prism);
        gobo->SetColourUnit(colour);
    }
    if (prism)
    {
        // The prism merge needs at least one slot on the prism wheel, while the scroll, shake,
        // rotation and index types are each checked through Supports.
        if (prism->GetCountSlot() > 0)
        {
            m_sub.AddMerge(utPrism);
        }
        for (UnitType type : {utPrismScroll, utPrismShake, utPrismRotation, utPrismIndex})
        {
            mergeIf(prism, type);
        }
        prism->SetFrostUnit(frost);
        prism->SetGoboUnit(gobo);
    }
    if (frost)
    {
        m_sub.AddMerge(utFrost);
        frost->SetPrismUnit(prism);
        frost->SetGoboUnit(gobo);
    }
    // These presence tests cast to the base class, so any unit in the slot counts.
    if (Unit<CUnit>(S::usIris))
    {
        m_sub.AddMerge(utIris);
        m_sub.AddMerge(utIrisFx);
    }
    // Fog is not in this table; it is handled on its own further down.
    const struct
    {
        S::TUnitSlot slot;
        UnitType type;
    } linear[] = {{S::usFocus, utFocus}, {S::usCtc, utCtc}, {S::usFan, utFan}, {S::usZoom, utZoom}};
    for (const auto& entry : linear)
    {
        if (Unit<CUnit>(entry.slot))
        {
            m_sub.AddMerge(entry.type);
        }
    }
    if (CUnitLamp* lamp = Unit<CUnitLamp>(S::usLamp))
    {
        m_sub.AddMerge(utLampOn);
        m_sub.AddMerge(utLampOff);
        lamp->SetShutterUnit(shutter);
        lamp->SetIntensityUnit(intensity);
        lamp->SetMacroUnit(macro);
    }
    // Reset is the only unit linked to the fan linear unit.
    if (CUnitReset* reset = Unit<CUnitReset>(S::usReset))
    {
        m_sub.AddMerge(utReset);
        reset->SetShutterUnit(shutter);
        reset->SetIntensityUnit(intensity);
        reset->SetFanUnit(fan);
        reset->SetMacroUnit(macro);
    }
    if (Unit<CUnit>(S::usFog))
    {
        m_sub.AddMerge(utFog);
    }
    if (Unit<CUnit>(S::usLad))
    {
        m_sub.AddMerge(utLad);
    }
    if (CUnitStandAlone* standAlone = Unit<CUnitStandAlone>(S::usStandAlone))
    {
        m_sub.AddMerge(utStandAlone);
        standAlone->LinkIntensity(intensity);
    }
    if (Unit<CUnit>(S::usFrame))
    {
        m_sub.AddMerge(utFrame);
    }
    if (CUnitDisplay* display = Unit<CUnitDisplay>(S::usDisplay))
    {
        m_sub.AddMerge(utDisplay);
        display->LinkShutter(shutter);
        display->LinkIntensity(intensity);
    }
    if (Unit<CUnit>(S::usBarrel))
    {
        m_sub.AddMerge(utBarrel);
    }
    // The macro is linked last, to the colour, gobo, intensity and shutter units, any of which may
    // be null.
    if (macro)
    {
        m_sub.AddMerge(utMacro);
        macro->SetColourUnit(colour);
        macro->SetGoboUnit(gobo);
        macro->SetIntensityUnit(intensity);
        macro->SetShutterUnit(shutter);
    }
    if (CUnitCustom* custom = Unit<CUnitCustom>(S::usCustom))
    {
        // Walks utCustom1 to utCustom8 by number and merges only the slots the custom unit
        // supports.
        for (uint32_t type = utCustom1; type <= utCustom8; ++type)
        {
            mergeIf(custom, static_cast<UnitType>(type));
        }
    }
}

namespace
{
// Stateless: each call makes a fresh CUnitBuilder that holds only a reference to the sub, so one
// shared instance can serve every sub.
class CUnitBuilderFactory : public CUnitFactory
{
public:
    void BuildUnits(CFixtureSub& sub) const override
    {
        // The sub asks the same factory for its custom units.
        sub.SetUnitFactory(this);
        // The factory must be installed before Build, because Build's middle phase asks the sub
        // for its custom units.
        CUnitBuilder(sub).Build();
    }
    void BuildCustomUnits(CFixtureSub& sub) const override { CUnitBuilder(sub).BuildCustom(); }
};
} // namespace

const CUnitFactory& GetUnitBuilderFactory()
{
    // A function-local static, created on the first call and returned by reference to every later
    // caller.
    static const CUnitBuilderFactory factory;
    return factory;
}
