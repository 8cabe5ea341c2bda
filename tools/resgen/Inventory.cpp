/*
 * Lists everything the resource generator makes without drawing any of it. Each picture is a
 * folder, a name, a size and a function that draws it later; gobos and sounds also carry deferred
 * functions, while texts, fonts and licences are plain data. CBuilder appends pictures, and gobos,
 * texts and sounds go straight onto the inventory. Every lambda captures by value what it needs,
 * such as a code, colour or zone, because the loops' locals are gone by the time WriteResources
 * runs it.
 */
#include "tools/resgen/Inventory.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Fx.h"
#include "engine/personality/FixtureVocabulary.h"
#include "tools/resgen/Drawings.h"
#include "tools/resgen/Sounds.h"

#include <cctype>

// Defined beside the gobo shapes; the names come out in the shapes map's key order.
std::vector<std::string> StandardGoboNames();

using namespace SkinGeometry;

namespace
{
// Turns a Size into the width and height of a new picture. It holds a reference, so the inventory
// must outlive it.
class CBuilder
{
public:
    explicit CBuilder(CInventory& inventory) : m_inventory(inventory) {}

    void Add(const std::string& folder, const std::string& name, Size size,
             std::function<void(CCanvas&)> draw)
    {
        m_inventory.pictures.push_back(CPicture{folder, name, size.width, size.height, std::move(draw)});
    }

private:
    CInventory& m_inventory;
};

// The cast to unsigned char keeps toupper defined for bytes above 127; "dim" becomes "DIM".
std::string Upper(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

Colour GroupColour(AttributeGroup group)
{
    // Attribute kinds take their badge colour from their group; any group not listed falls to the
    // default colour.
    switch (group)
    {
    case agBeam:
        return Rgb(196, 128, 30);
    case agPosition:
        return Rgb(46, 104, 200);
    case agColMix:
        return Rgb(170, 52, 150);
    case agColFix:
        return Rgb(40, 146, 76);
    case agGobo:
        return Rgb(28, 144, 152);
    case agCustom:
        return Rgb(88, 96, 110);
    case agMisc:
        return Rgb(104, 78, 186);
    case agFrame:
        return Rgb(150, 102, 56);
    default:
        return Rgb(80, 86, 98);
    }
}

// Short codes of the fixture classes, by class name; an unknown name shows
// its first letters.
std::string ClassCode(const std::string& name)
{
    static const char* const codes[][2] = {
        {"Scanner", "SCAN"},
        {"Yoke spot", "SPOT"},
        {"Colour changer", "CC"},
        {"Strobe", "STRB"},
        {"Fog", "FOG"},
        {"Dimmer", "DIM"},
        {"Dimmer Channel", "DCH"},
        {"Conventional", "CONV"},
        {"Yoke wash", "WASH"},
        {"Panel", "PNL"},
        {"Pixel", "PIX"},
        {"Fan", "FAN"},
        {"Barrel", "BRL"},
        {"Flower", "FLWR"},
        {"Led", "LED"},
        {"Switchpack", "SWP"},
        {"Switch Channel", "SWCH"},
        {"Laser", "LASR"},
    };
    // The match ignores case, so "yoke spot" gives "SPOT"; the first matching row wins.
    for (const auto& entry : codes)
    {
        if (IsSameNameIgnoringCase(name, entry[0]))
        {
            return entry[1];
        }
    }
    // substr takes at most four characters: "Moving head" gives "MOVI", and "Go" stays "GO".
    return Upper(name.substr(0, 4));
}

void AddDisplayPage(CBuilder& add)
{
    const std::string page = "glyphs/display";
    const Size corner{kFrameCorner, kFrameCorner};
    // Sides are one pixel wide and as tall as a corner.
    const Size side{1, kFrameCorner};
    // Interior alphas as the frame builder sets them: fill 0.6 / 1.0, on
    // trunc(0.65 x 255) / 1.0, off 0.
    struct Family
    {
        const char* name;
        float up;
        float down;
        double upLine;
        double downLine;
    };
    // Each family gives four pictures, such as "corner_fill_up" and "side_off_down"; only the
    // pressed "off" pictures draw their border at 2.0.
    const Family families[] = {
        {"fill", 0.6f, 1.0f, 1.0, 1.0}, {"on", 165 / 255.0f, 1.0f, 1.0, 1.0}, {"off", 0.0f, 0.0f, 1.0, 2.0}};
    for (const Family& f : families)
    {
        const std::string family = f.name;
        add.Add(page, "corner_" + family + "_up", corner,
                [f](CCanvas& c) { Draw::FrameCorner(c, f.up, f.upLine); });
        add.Add(page, "corner_" + family + "_down", corner,
                [f](CCanvas& c) { Draw::FrameCorner(c, f.down, f.downLine); });
        add.Add(page, "side_" + family + "_up", side,
                [f](CCanvas& c) { Draw::FrameSide(c, f.up, f.upLine); });
        add.Add(page, "side_" + family + "_down", side,
                [f](CCanvas& c) { Draw::FrameSide(c, f.down, f.downLine); });
    }
    add.Add(page, "corner_caption", kCaptionCorner, Draw::CaptionCorner);
    add.Add(page, "graph", kGraphSegment, Draw::GraphSegment);
    add.Add(page, "grip_up", kGrip, Draw::Grip);
    const Size icon{kDisplayIcon, kDisplayIcon};
    add.Add(page, "swatch", icon, Draw::Swatch);
    // The four arrows plus stop and pause, each drawn white at the display icon size and named as
    // listed.
    const std::pair<const char*, Art::Icon> arrows[] = {
        {"up", Art::Icon::Up},       {"down", Art::Icon::Down}, {"left", Art::Icon::Left},
        {"right", Art::Icon::Right}, {"stop", Art::Icon::Stop}, {"pause", Art::Icon::Pause}};
    for (const auto& arrow : arrows)
    {
        const Art::Icon which = arrow.second;
        add.Add(page, arrow.first, icon, [which](CCanvas& c) { Draw::WhiteIcon(c, which); });
    }
    add.Add(page, "missing", icon, Draw::Missing);
    add.Add(page, "block_fixture", kFixtureTile, [](CCanvas& c) { Draw::FixtureTile(c, false); });
    add.Add(page, "block_fixture_sub", kFixtureTile, [](CCanvas& c) { Draw::FixtureTile(c, true); });
    add.Add(page, "shutter_on", icon, Draw::ShutterOn);
    add.Add(page, "lamp_on", icon, Draw::LampOn);
    add.Add(page, "lamp_off", icon, Draw::LampOff);
    add.Add(page, "reset", icon, Draw::Reset);
    add.Add(page, "attribute_off", icon, Draw::AttributeOff);
}

void AddVocabularyPages(CBuilder& add, const std::vector<std::string>& languageStems)
{
    const Size badge{kBadge, kBadge};
    // One badge per unit type, named by the type's name and lettered with its code in capitals on
    // its group's colour.
    for (uint32_t type = 0; type < kUnitTypeCount; ++type)
    {
        const UnitType unitType = static_cast<UnitType>(type);
        const std::string code = Upper(GetUnitTypeCode(unitType));
        const Colour colour = GroupColour(GetAttributeGroup(unitType));
        add.Add("glyphs/attribute", GetUnitTypeName(unitType), badge,
                [code, colour](CCanvas& c) { Draw::Badge(c, code, colour); });
    }
    // Classes run up to but not including fcUnknown, so the unknown class gets no badge; fxUnknown
    // below bounds the shapes the same way.
    for (uint32_t fixtureClass = 0; fixtureClass < fcUnknown; ++fixtureClass)
    {
        const std::string name = GetFixtureClassName(static_cast<FixtureClass>(fixtureClass));
        const std::string code = ClassCode(name);
        add.Add("glyphs/class", name, badge, [code](CCanvas& c) { Draw::Badge(c, code, Rgb(64, 72, 86)); });
    }
    for (uint32_t algorithm = 0; algorithm < fxUnknown; ++algorithm)
    {
        const std::string name = GetFxAlgorithmName(algorithm);
        add.Add("glyphs/shape", name, Size{kShapeGlyph, kShapeGlyph},
                [name](CCanvas& c) { Draw::Shape(c, name); });
    }
    // Sixteen prism pictures, "facet_1" to "facet_16", with no zero padding.
    for (int facets = 1; facets <= 16; ++facets)
    {
        add.Add("glyphs/prism", "facet_" + std::to_string(facets), Size{kPrismGlyph, kPrismGlyph},
                [facets](CCanvas& c) { Draw::Prism(c, facets); });
    }
    for (const std::string& stem : languageStems)
    {
        // The code is two letters of the stem: "deutsch" gives "DE", and a one-letter stem gives
        // just that letter.
        const std::string code = Upper(stem.substr(0, 2));
        add.Add("glyphs/language", stem, badge,
                [code](CCanvas& c) { Draw::Badge(c, code, Rgb(64, 72, 86)); });
    }
    for (const char* order : {"Forward", "Reversed", "Zigzag", "Synchronous", "Random"})
    {
        const std::string name = order;
        // The order name is both the file name and what Order draws from.
        add.Add("glyphs/order", name, Size{kBadge, kBadge}, [name](CCanvas& c) { Draw::Order(c, name); });
    }
    // The lit menu pictures the menus start from, before a layout replaces them.
    for (int zone = 1; zone <= 6; ++zone)
    {
        // Zones 1 to 6 give "menu_left_1g" to "menu_right_6g" in glyphs/skin. The skin folder
        // repeats some of these names, and Find tells them apart by folder.
        add.Add("glyphs/skin", "menu_left_" + std::to_string(zone) + "g", kMenuLeftLit,
                [zone](CCanvas& c) { Draw::MenuLit(c, 'l', zone); });
        add.Add("glyphs/skin", "menu_right_" + std::to_string(zone) + "g", kMenuRightLit,
                [zone](CCanvas& c) { Draw::MenuLit(c, 'r', zone); });
    }
    // The top menu has only two lit zones, each with its own size.
    add.Add("glyphs/skin", "menu_top_1g", kMenuTopPowerLit, [](CCanvas& c) { Draw::MenuLit(c, 't', 1); });
    add.Add("glyphs/skin", "menu_top_2g", kMenuTopOptionsLit, [](CCanvas& c) { Draw::MenuLit(c, 't', 2); });
}

void AddScreenSkin(CBuilder& add)
{
    const std::string skin = "skin";
    add.Add(skin, "background_top", kBackgroundTop, [](CCanvas& c) { Draw::BackgroundTop(c, false); });
    add.Add(skin, "background", kBackground, Draw::Background);
    add.Add(skin, "background_bottom", kBackgroundBottom, Draw::BackgroundBottom);
    add.Add(skin, "background_top_xga", kBackgroundTopXga, [](CCanvas& c) { Draw::BackgroundTop(c, true); });
    // The XGA background uses the same drawing at its own size.
    add.Add(skin, "background_xga", kBackgroundXga, Draw::Background);
    // Display takes the screen-size index itself, one picture per size.
    add.Add(skin, "display", kDisplay, [](CCanvas& c) { Draw::Display(c, kSxga); });
    add.Add(skin, "display_xga", kDisplayXga, [](CCanvas& c) { Draw::Display(c, kXga); });
    add.Add(skin, "display_wsvga", kDisplayWsvga, [](CCanvas& c) { Draw::Display(c, kWsvga); });
    add.Add(skin, "menu_status", kMenuStatus, [](CCanvas& c) { Draw::MenuStatus(c, false); });
    add.Add(skin, "menu_status_xga", kMenuStatusXga, [](CCanvas& c) { Draw::MenuStatus(c, true); });

    struct Suffix
    {
        const char* text;
        int index;
    };
    const Suffix suffixes[] = {{"", kSxga}, {"_xga", kXga}, {"_wsvga", kWsvga}};
    for (const Suffix& suffix : suffixes)
    {
        const int index = suffix.index;
        // Only SXGA uses the large menu sizes. XGA and WSVGA share the Xga sizes and differ only
        // in the index passed to MenuFace.
        const bool large = index == kSxga;
        // Zone 0 is the face with nothing pressed, so each side has seven faces per size. For
        // example, zone 3 at XGA gives "menu_right_3_xga".
        for (int zone = 0; zone <= 6; ++zone)
        {
            add.Add(skin, "menu_left_" + std::to_string(zone) + suffix.text, large ? kMenuLeft : kMenuLeftXga,
                    [index, zone](CCanvas& c) { Draw::MenuFace(c, 'l', index, zone); });
            add.Add(skin, "menu_right_" + std::to_string(zone) + suffix.text,
                    large ? kMenuRight : kMenuRightXga,
                    [index, zone](CCanvas& c) { Draw::MenuFace(c, 'r', index, zone); });
        }
        // WSVGA has no top menu, while SXGA and XGA get three top faces each, so the sizes add 17,
        // 17 and 14 faces, 48 in all.
        if (index != kWsvga)
        {
            for (int zone = 0; zone <= 2; ++zone)
            {
                add.Add(skin, "menu_top_" + std::to_string(zone) + suffix.text,
                        large ? kMenuTop : kMenuTopXga,
                        [index, zone](CCanvas& c) { Draw::MenuFace(c, 't', index, zone); });
            }
        }
    }
    // Lit zones 1 to 5 come in the SXGA and XGA sizes only.
    for (int zone = 1; zone <= 5; ++zone)
    {
        const std::string z = std::to_string(zone);
        add.Add(skin, "menu_left_" + z + "g", kMenuLeftLit,
                [zone](CCanvas& c) { Draw::MenuLit(c, 'l', zone); });
        add.Add(skin, "menu_left_" + z + "g_xga", kMenuLeftLitXga,
                [zone](CCanvas& c) { Draw::MenuLit(c, 'l', zone); });
        add.Add(skin, "menu_right_" + z + "g", kMenuRightLit,
                [zone](CCanvas& c) { Draw::MenuLit(c, 'r', zone); });
        add.Add(skin, "menu_right_" + z + "g_xga", kMenuRightLitXga,
                [zone](CCanvas& c) { Draw::MenuLit(c, 'r', zone); });
    }
    // The power and options zones exist only from WSVGA to XGA+, with the
    // pictures of the WSVGA name.
    add.Add(skin, "menu_left_6g_wsvga", kMenuLeftLitXga, [](CCanvas& c) { Draw::MenuLit(c, 'l', 6); });
    add.Add(skin, "menu_right_6g_wsvga", kMenuRightLitXga, [](CCanvas& c) { Draw::MenuLit(c, 'r', 6); });
    add.Add(skin, "menu_top_1g", kMenuTopPowerLit, [](CCanvas& c) { Draw::MenuLit(c, 't', 1); });
    add.Add(skin, "menu_top_2g", kMenuTopOptionsLit, [](CCanvas& c) { Draw::MenuLit(c, 't', 2); });
    // Both XGA top zones share one size, while the SXGA ones differ.
    add.Add(skin, "menu_top_1g_xga", kMenuTopLitXga, [](CCanvas& c) { Draw::MenuLit(c, 't', 1); });
    add.Add(skin, "menu_top_2g_xga", kMenuTopLitXga, [](CCanvas& c) { Draw::MenuLit(c, 't', 2); });
    // The LED variant's backgrounds (application kind 4).
    add.Add(skin, "menu_left", kMenuLedBackground, Draw::MenuLedBackground);
    // One LED background drawing serves all three sizes and both sides.
    add.Add(skin, "menu_left_xga", kMenuLedBackgroundXga, Draw::MenuLedBackground);
    add.Add(skin, "menu_left_wsvga", kMenuLedBackgroundWsvga, Draw::MenuLedBackground);
    add.Add(skin, "menu_right", kMenuLedBackground, Draw::MenuLedBackground);
    add.Add(skin, "menu_right_xga", kMenuLedBackgroundXga, Draw::MenuLedBackground);
    add.Add(skin, "menu_right_wsvga", kMenuLedBackgroundWsvga, Draw::MenuLedBackground);

    add.Add(skin, "programmer", kProgrammer, [](CCanvas& c) { Draw::Programmer(c, false); });
    add.Add(skin, "programmer_xga", kProgrammerXga, [](CCanvas& c) { Draw::Programmer(c, true); });
    add.Add(skin, "boot", kBoot, Draw::Boot);
    add.Add(skin, "live", kLive, [](CCanvas& c) { Draw::Live(c, false); });
    add.Add(skin, "live_xga", kLiveXga, [](CCanvas& c) { Draw::Live(c, true); });
    add.Add(skin, "master", kMaster, Draw::Master);
    // Master and globals draw the same at every size; only the canvas changes.
    add.Add(skin, "master_xga", kMasterXga, Draw::Master);
    add.Add(skin, "master_wsvga", kMasterWsvga, Draw::Master);
    add.Add(skin, "globals", kGlobals, Draw::Globals);
    add.Add(skin, "globals_xga", kGlobalsXga, Draw::Globals);
    add.Add(skin, "globals_wsvga", kGlobalsWsvga, Draw::Globals);
}

void AddControlSkin(CBuilder& add)
{
    const std::string skin = "skin";
    // Push buttons: the plain face, the unlit lamp and the eight lamp colours
    // of the LED button, up and down, per size.
    struct Lamp
    {
        const char* family;
        bool hasLamp;
        Colour colour;
    };
    // Ten families, up and down, on five faces give 100 button pictures, such as "button_up",
    // "button_off_down" and "button_large_red_up_xga".
    const Lamp lamps[] = {{"", false, {}},
                          {"off_", true, {}},
                          {"red_", true, Rgb(255, 44, 32)},
                          {"blue_", true, Rgb(48, 96, 255)},
                          {"bluedark_", true, Rgb(30, 40, 170)},
                          {"green_", true, Rgb(44, 230, 72)},
                          {"yellow_", true, Rgb(255, 226, 40)},
                          {"magenta_", true, Rgb(255, 40, 140)},
                          {"cyan_", true, Rgb(87, 253, 233)},
                          {"orange_", true, Rgb(255, 140, 24)}};
    struct Face
    {
        const char* prefix;
        const char* suffix;
        Size size;
    };
    const Face faces[] = {{"button_", "", kButton},
                          {"button_", "_xga", kButtonXga},
                          {"button_", "_wsvga", kButtonWsvga},
                          {"button_large_", "", kButtonLarge},
                          {"button_large_", "_xga", kButtonLargeXga}};
    for (const Face& face : faces)
    {
        for (const Lamp& lamp : lamps)
        {
            for (bool pressed : {false, true})
            {
                const std::string name =
                    std::string(face.prefix) + lamp.family + (pressed ? "down" : "up") + face.suffix;
                // "off_" has a lamp but no colour, so Button gets a null colour with hasLamp true;
                // the plain face gets null and false.
                const bool coloured = lamp.hasLamp && lamp.family != std::string("off_");
                // The lambda keeps its own copy of the lamp, so the colour pointer points into the
                // lambda and stays valid whenever the picture is drawn. A pointer into lamps would
                // not outlive this function.
                const Lamp copy = lamp;
                add.Add(skin, name, face.size,
                        [copy, coloured, pressed](CCanvas& c)
                        { Draw::Button(c, coloured ? &copy.colour : nullptr, copy.hasLamp, pressed); });
            }
        }
    }
    const std::pair<const char*, Art::Icon> commands[] = {
        {"copy", Art::Icon::Copy}, {"paste", Art::Icon::Paste}, {"cut", Art::Icon::Cut},
        {"undo", Art::Icon::Undo}, {"redo", Art::Icon::Redo},   {"options", Art::Icon::Options},
        {"exit", Art::Icon::Exit}};
    // Seven commands, each on and off, up and down: 28 pictures named like "undo_on_down".
    for (const auto& command : commands)
    {
        for (bool on : {false, true})
        {
            for (bool pressed : {false, true})
            {
                const Art::Icon icon = command.second;
                add.Add(skin,
                        std::string(command.first) + (on ? "_on_" : "_off_") + (pressed ? "down" : "up"),
                        kCommandButton,
                        [icon, on, pressed](CCanvas& c) { Draw::CommandButton(c, icon, on, pressed); });
            }
        }
    }
    const std::pair<const char*, Art::Icon> icons[] = {{"previous", Art::Icon::Previous},
                                                       {"next", Art::Icon::Next},
                                                       {"up", Art::Icon::Up},
                                                       {"down", Art::Icon::Down},
                                                       {"right", Art::Icon::Right}};
    // Named bare, so "up" here differs from the display page's "up" only by folder.
    for (const auto& icon : icons)
    {
        const Art::Icon which = icon.second;
        add.Add(skin, icon.first, kButtonIcon, [which](CCanvas& c) { Draw::ButtonIcon(c, which); });
    }

    // Fader tracks, grooves where the knob's centre runs (track x and the
    // knob rectangle of each style), and the two knobs.
    add.Add(skin, "fader_bg", kFaderBackground,
            [](CCanvas& c) { Draw::FaderTrack(c, 42, 46, kFaderBackground.width / 2); });
    // Groove x is half the width by integer division, for example 31 / 2 = 15; the XGA tracks add
    // one to it.
    add.Add(skin, "fader_master", kFaderMaster,
            [](CCanvas& c) { Draw::FaderTrack(c, 48, 64, kFaderMaster.width / 2); });
    add.Add(skin, "fader_master_xga", kFaderMasterXga,
            [](CCanvas& c) { Draw::FaderTrack(c, 46, 43, kFaderMasterXga.width / 2 + 1); });
    add.Add(skin, "fader_playback", kFaderPlayback,
            [](CCanvas& c) { Draw::FaderTrack(c, 44, 61, kFaderPlayback.width / 2); });
    add.Add(skin, "fader_playback_xga", kFaderPlaybackXga,
            [](CCanvas& c) { Draw::FaderTrack(c, 44, 41, kFaderPlaybackXga.width / 2 + 1); });
    add.Add(skin, "fader_knob", kFaderKnob, [](CCanvas& c) { Draw::FaderKnob(c, 44, 30, 29.5, 41.5); });
    add.Add(skin, "fader_knob_xga", kFaderKnobXga,
            [](CCanvas& c)
            {
                // The XGA knob's cap is 4 pixels narrower and shorter than its canvas, centred
                // across and one pixel above the vertical centre.
                Draw::FaderKnob(c, kFaderKnobXga.width - 4, kFaderKnobXga.height - 4,
                                kFaderKnobXga.width / 2.0, kFaderKnobXga.height / 2.0 - 1);
            });
    add.Add(skin, "led_on", kLed, [](CCanvas& c) { Draw::Led(c, true, Rgb(60, 230, 90)); });
    add.Add(skin, "led_off", kLed, [](CCanvas& c) { Draw::Led(c, false, Rgb(60, 230, 90)); });

    // Seven-segment read-outs.
    for (char c : std::string("0123456789-"))
    {
        // SegmentMask gives the lit segments of each figure and the hyphen, named "segment0" to
        // "segment9" and "segment-".
        const int mask = Draw::SegmentMask(c);
        add.Add(skin, std::string("segment") + c, kSegmentDigit,
                [mask](CCanvas& canvas) { Draw::SegmentDigit(canvas, mask); });
    }
    add.Add(skin, "segment_colon", kSegmentDigit, Draw::SegmentColon);
    add.Add(skin, "segment_off", kSegmentDigit, [](CCanvas& c) { Draw::SegmentDigit(c, 0); });
    // 0x77 sets bits 0 to 2 and 4 to 6, lighting a, b, c, e, f and g. 0x73 sets bits 0, 1 and 4 to
    // 6, lighting a, b, e, f and g.
    add.Add(skin, "segment_am", kSegmentDigit, [](CCanvas& c) { Draw::SegmentDigit(c, 0x77); });
    add.Add(skin, "segment_pm", kSegmentDigit, [](CCanvas& c) { Draw::SegmentDigit(c, 0x73); });
    // The 24-hour clock's am/pm place stays dark.
    add.Add(skin, "segmentx", kSegmentDigit, [](CCanvas& c) { Draw::SegmentDigit(c, 0); });
    // ReadoutWindow draws the segment, beat and clock backgrounds alike, each at its own size.
    add.Add(skin, "segment_sxga", kSegmentBackground, Draw::ReadoutWindow);
    add.Add(skin, "segment_xga", kSegmentBackgroundXga, Draw::ReadoutWindow);
    add.Add(skin, "area_beat", kBeatArea, Draw::ReadoutWindow);
    add.Add(skin, "area_beat_xga", kBeatAreaXga, Draw::ReadoutWindow);
    // Each beat source pairs a label with a colour; the XGA pictures differ only in size.
    add.Add(skin, "segment_bpm_manual", kBeatSource,
            [](CCanvas& c) { Draw::BeatSource(c, "TAP", Palette::kAmber); });
    add.Add(skin, "segment_bpm_manual_xga", kBeatSourceXga,
            [](CCanvas& c) { Draw::BeatSource(c, "TAP", Palette::kAmber); });
    add.Add(skin, "segment_bpm_midi", kBeatSource,
            [](CCanvas& c) { Draw::BeatSource(c, "MIDI", Rgb(90, 230, 110)); });
    add.Add(skin, "segment_bpm_midi_xga", kBeatSourceXga,
            [](CCanvas& c) { Draw::BeatSource(c, "MIDI", Rgb(90, 230, 110)); });
    add.Add(skin, "beat_led_on", kBeatLed, [](CCanvas& c) { Draw::Led(c, true, Palette::kSegmentLit); });
    add.Add(skin, "beat_led_off", kBeatLed, [](CCanvas& c) { Draw::Led(c, false, Palette::kSegmentLit); });
    add.Add(skin, "clock", kClock, Draw::ReadoutWindow);
    add.Add(skin, "clock_xga", kClockXga, Draw::ReadoutWindow);

    // The SXGA keyboard is the large one.
    add.Add(skin, "keyboard", kKeyboard, [](CCanvas& c) { Draw::Keyboard(c, true); });
    add.Add(skin, "keyboard_xga", kKeyboardXga, [](CCanvas& c) { Draw::Keyboard(c, false); });
    add.Add(skin, "application_icon", kApplicationIcon, Draw::ApplicationIcon);
}

void AddGobos(CInventory& inventory)
{
    const std::string standard = "glyphs/gobo/Standard";
    // Gobo names come from the shapes map, so a shape added there adds a picture here.
    for (const std::string& name : StandardGoboNames())
    {
        inventory.gobos.push_back({standard, name, [name](CCanvas& c) { Draw::StandardGobo(c, name); }});
    }
    // Each gobo folder gets a library.txt with two quoted lines.
    inventory.texts.push_back(
        {standard + "/library.txt", "\"Standard_\"\n\"The gobos of the factory personalities\"\n"});
    const std::string numbered = "glyphs/gobo/Numbered";
    // "--" comes first, then "01" to "16": i below 10 takes a leading zero, so 9 gives "09" and 10
    // gives "10".
    inventory.gobos.push_back({numbered, "--", [](CCanvas& c) { Draw::NumberedGobo(c, "--"); }});
    for (int i = 1; i <= 16; ++i)
    {
        const std::string name = (i < 10 ? "0" : "") + std::to_string(i);
        inventory.gobos.push_back({numbered, name, [name](CCanvas& c) { Draw::NumberedGobo(c, name); }});
    }
    inventory.texts.push_back(
        {numbered + "/library.txt", "\"Numbered\"\n\"The numbered pictures of macro wheels\"\n"});
}

void AddSounds(CInventory& inventory)
{
    using namespace Sounds;
    // Each sound is a name and a function, so synthesis waits until WriteResources turns it into a
    // WAV file in audio.
    inventory.sounds = {
        {"positive", [] { return Tone(60, 880, 0.35); }},
        {"negative", [] { return Tone(150, 220, 0.4); }},
        {"success",
         [] {
             return Figure({660, 990}, 90, 0.35);
         }},
        {"failure",
         [] {
             return Figure({440, 311}, 130, 0.38);
         }},
        {"hw_down", [] { return Click(18, 0.45, 0.55, 11); }},
        {"hw_up", [] { return Click(14, 0.7, 0.35, 12); }},
        {"real_down", [] { return Click(26, 0.25, 0.6, 13); }},
        {"real_up", [] { return Click(20, 0.35, 0.45, 14); }},
        {"tick", [] { return Click(8, 0.9, 0.4, 15); }},
        {"keystroke", [] { return Click(12, 0.6, 0.45, 16); }},
        {"menu_down", [] { return Click(16, 0.4, 0.5, 17); }},
        {"menu_up", [] { return Click(12, 0.55, 0.35, 18); }},
    };
}
} // namespace

std::string CPicture::FileName() const
{
    // Only spaces change: "Yoke spot" at width 24 becomes "Yoke_spot-24.png".
    std::string file = name;
    for (char& c : file)
    {
        if (c == ' ')
        {
            c = '_';
        }
    }
    // The width after the last '-' keeps names that contain '-' whole.
    return file + "-" + std::to_string(width) + ".png";
}

const CPicture* CInventory::Find(const std::string& folder, const std::string& name) const
{
    // Linear search over pictures only, returning the first match on folder and name, or nullptr;
    // gobos are not searched.
    for (const CPicture& picture : pictures)
    {
        if (picture.folder == folder && picture.name == name)
        {
            return &picture;
        }
    }
    return nullptr;
}

std::vector<std::string> GlyphPageNames()
{
    // These match the folders under glyphs used above: display, attribute, class, shape, prism,
    // language, order, skin, and gobo, which holds the gobo libraries.
    return {"display", "attribute", "class", "shape", "prism", "language", "order", "skin", "gobo"};
}

CInventory BuildInventory(const std::vector<std::string>& languageStems)
{
    CInventory inventory;
    CBuilder add(inventory);
    // The order of these calls is the order in which pictures are listed and drawn.
    AddDisplayPage(add);
    AddVocabularyPages(add, languageStems);
    AddScreenSkin(add);
    AddControlSkin(add);
    AddGobos(inventory);
    AddSounds(inventory);
    // Fonts and licences are copied from package files to new names under fonts and licenses.
    // WriteResources checks that all their sources exist before writing anything.
    inventory.fonts = {{"fonts-liberation2", "LiberationSans-Regular.ttf", "fonts/arial.ttf"},
                       {"fonts-dejavu-core", "DejaVuSans-Bold.ttf", "fonts/DejaVuSans-Bold.ttf"},
                       {"fonts-dejavu-core", "DejaVuSansMono-Bold.ttf", "fonts/lcddot.ttf"}};
    inventory.licences = {{"fonts-liberation2", "copyright", "licenses/fonts-liberation2.txt"},
                          {"fonts-dejavu-core", "copyright", "licenses/fonts-dejavu-core.txt"}};
    // Every path above starts with one of these folders, so emptying them removes earlier output
    // that is no longer listed.
    inventory.folders = {"glyphs", "skin", "audio", "fonts", "licenses"};
    return inventory;
}
