#pragma once

// The one source of the skin's picture sizes and of the places the screens
// put them. The program itself reads every size from the pictures; the
// resource generator draws the pictures from this table and the tests compute
// from it where the screens lie and where to click, so the three agree.
// Plain constant data: no SDL, nothing to link.
namespace SkinGeometry
{
struct Size
{
    int width;
    int height;
};

struct Point
{
    int x;
    int y;
};

struct Box
{
    int x;
    int y;
    int width;
    int height;
};

// The screen-size indices the main screen lays out for.
constexpr int kWsvga = 4;
constexpr int kXga = 5;
constexpr int kXgaPlus = 6;
constexpr int kSxga = 9;

// XGA+ shows the XGA pictures enlarged by this factor (each side truncated).
constexpr double kXgaPlusFactor = 1.1125;
constexpr int Enlarged(int pixels)
{
    return static_cast<int>(pixels * kXgaPlusFactor);
}
constexpr Size Enlarged(Size size)
{
    return Size{Enlarged(size.width), Enlarged(size.height)};
}

// Backgrounds of the root screen.
constexpr Size kBackgroundTop{1280, 176};
constexpr Size kBackground{1280, 808};
constexpr Size kBackgroundBottom{1280, 40};
constexpr Size kBackgroundTopXga{1024, 128};
// 1.6 wide to 1: XGA+ stretches it to 1152 x 720.
constexpr Size kBackgroundXga{1024, 640};
// XGA+ scales the XGA backgrounds to these fixed sizes.
constexpr Size kBackgroundTopXgaPlus{1152, 144};
constexpr Size kBackgroundXgaPlus{1152, 720};

// The central display and its content rectangle (where the central windows go).
constexpr Size kDisplay{1100, 400};
constexpr Size kDisplayXga{870, 326};
constexpr Size kDisplayWsvga{870, 286};
// XGA+ scales "display_xga" to this fixed size.
constexpr Size kDisplayXgaPlus{990, 360};
constexpr Box kDisplayContent{72, 63, 955, 323};
constexpr Box kDisplayContentXga{59, 48, 763, 265};
constexpr Box kDisplayContentXgaPlus{65, 53, 860, 304};
constexpr Box kDisplayContentWsvga{59, 10, 763, 265};

// The menus and the status picture on the display.
constexpr Size kMenuLeft{55, 258};
constexpr Size kMenuRight{56, 258};
constexpr Size kMenuTop{101, 52};
constexpr Size kMenuStatus{120, 34};
constexpr Size kMenuLeftXga{44, 256};
constexpr Size kMenuRightXga{44, 256};
constexpr Size kMenuTopXga{88, 42};
constexpr Size kMenuStatusXga{100, 36};
// The LED variant's plain menu backgrounds (application kind 4): five
// buttons with gaps of 4 (large), at 53 pixel steps (XGA), six with gaps of 2
// (WSVGA).
constexpr Size kMenuLedBackground{60, 266};
constexpr Size kMenuLedBackgroundXga{48, 252};
constexpr Size kMenuLedBackgroundWsvga{44, 226};
// Where the display puts its menus and status picture (application kind 1).
constexpr Point kMenuLeftAt{17, 65};
constexpr Point kMenuRightAt{1029, 65};
constexpr Point kMenuTopAt{158, 11};
constexpr Point kMenuStatusAt{748, 21};
constexpr Point kMenuLeftAtXga{13, 46};
constexpr Point kMenuRightAtXga{824, 46};
constexpr Point kMenuTopAtXga{158, 4};
constexpr Point kMenuStatusAtXga{610, 12};
constexpr Point kMenuLeftAtWsvga{13, 5};
constexpr Point kMenuRightAtWsvga{824, 5};
// Lit pictures of the menus' zones.
constexpr Size kMenuLeftLit{36, 26};
constexpr Size kMenuRightLit{46, 26};
constexpr Size kMenuTopPowerLit{48, 26};
constexpr Size kMenuTopOptionsLit{38, 26};
constexpr Size kMenuLeftLitXga{28, 20};
constexpr Size kMenuRightLitXga{38, 20};
constexpr Size kMenuTopLitXga{40, 20};

// Zones of the menus, in the menu's own coordinates, zones 1 to 6.
constexpr Box kMenuLeftZones[6] = {{4, 2, 49, 52},    {7, 55, 46, 46},   {9, 105, 44, 49},
                                   {10, 155, 43, 50}, {14, 206, 39, 46}, {0, 0, 0, 0}};
constexpr Box kMenuLeftZonesXga[6] = {{6, 3, 34, 38},    {6, 45, 34, 37},   {8, 85, 32, 37},
                                      {10, 126, 30, 37}, {12, 166, 28, 35}, {12, 216, 28, 35}};
constexpr Box kMenuLeftZonesXgaPlus[6] = {{6, 3, 37, 42},    {6, 50, 37, 41},   {8, 94, 35, 41},
                                          {11, 140, 33, 41}, {13, 184, 31, 38}, {13, 240, 31, 38}};
constexpr Point kMenuLeftLitAt[6] = {{11, 21}, {11, 72}, {11, 122}, {11, 172}, {11, 222}, {0, 0}};
constexpr Point kMenuLeftLitAtXga[6] = {{9, 17}, {9, 59}, {9, 98}, {9, 138}, {9, 178}, {9, 223}};
constexpr Point kMenuLeftLitAtXgaPlus[6] = {{10, 18}, {10, 65}, {10, 109}, {10, 153}, {10, 198}, {10, 248}};

constexpr Box kMenuRightZones[6] = {{0, 2, 52, 52},   {0, 55, 49, 46},  {0, 105, 47, 49},
                                    {0, 155, 45, 50}, {0, 206, 41, 46}, {0, 0, 0, 0}};
constexpr Box kMenuRightZonesXga[6] = {{2, 4, 38, 35},   {2, 45, 38, 35},  {2, 86, 38, 35},
                                       {2, 127, 38, 35}, {2, 167, 38, 35}, {2, 215, 38, 35}};
constexpr Box kMenuRightZonesWsvga[6] = {{2, 3, 34, 38},   {2, 45, 34, 37},  {2, 85, 32, 37},
                                         {2, 126, 30, 37}, {2, 166, 28, 35}, {2, 206, 28, 35}};
constexpr Box kMenuRightZonesXgaPlus[6] = {{2, 4, 42, 38},   {2, 50, 42, 38},  {2, 95, 42, 38},
                                           {2, 141, 42, 38}, {2, 185, 42, 38}, {2, 239, 42, 38}};
constexpr Point kMenuRightLitAt[6] = {{3, 21}, {3, 72}, {3, 122}, {3, 172}, {3, 222}, {0, 0}};
constexpr Point kMenuRightLitAtXga[6] = {{2, 17}, {2, 58}, {2, 98}, {2, 138}, {2, 178}, {2, 223}};
constexpr Point kMenuRightLitAtXgaPlus[6] = {{2, 18}, {2, 64}, {2, 109}, {2, 153}, {2, 198}, {2, 248}};

// Top menu: power, then options.
constexpr Box kMenuTopZones[2] = {{0, 0, 52, 54}, {49, 0, 52, 54}};
constexpr Box kMenuTopZonesXga[2] = {{1, 3, 42, 37}, {46, 3, 40, 37}};
constexpr Box kMenuTopZonesXgaPlus[2] = {{1, 3, 46, 41}, {51, 3, 44, 41}};
constexpr Point kMenuTopLitAt[2] = {{2, 19}, {56, 19}};
constexpr Point kMenuTopLitAtXga[2] = {{2, 15}, {46, 15}};
constexpr Point kMenuTopLitAtXgaPlus[2] = {{2, 17}, {51, 17}};

// Indicator LEDs ("led_on", "led_off") and where they sit on the status
// picture at each size (interface, MIDI, joystick), in picture coordinates.
constexpr Size kLed{12, 12};
constexpr Point kStatusLeds[3] = {{15, 17}, {54, 17}, {93, 17}};
constexpr Point kStatusLedsXga[3] = {{8, 12}, {38, 13}, {70, 13}};

// Push-button faces by skin style: 1 "button_*", 2 "*_xga", 4 "*_wsvga",
// 5 "button_large_*", 6 "button_large_*_xga", 7 to 13 the command faces.
constexpr Size kButton{60, 50};
constexpr Size kButtonXga{48, 40};
constexpr Size kButtonWsvga{44, 36};
constexpr Size kButtonLarge{100, 50};
constexpr Size kButtonLargeXga{80, 40};
constexpr Size kCommandButton{48, 40};
// The icons of the main screen's buttons ("previous", "next", "up", "down", "right").
constexpr Size kButtonIcon{24, 24};

// Faders: tracks and knobs. Margins are the fader widget's, per style.
constexpr Size kFaderBackground{48, 300};
constexpr Size kFaderMaster{56, 300};
constexpr Size kFaderMasterXga{46, 268};
constexpr Size kFaderPlayback{50, 276};
constexpr Size kFaderPlaybackXga{44, 214};
// The large knob fills the widget's 59 x 83 knob rectangle; the XGA knob is
// centred on its position.
constexpr Size kFaderKnob{59, 83};
constexpr Size kFaderKnobXga{38, 26};

// Fixed areas of the main screen.
constexpr Size kLive{700, 400};
constexpr Size kLiveXga{566, 310};
constexpr Size kProgrammer{576, 400};
constexpr Size kProgrammerXga{454, 310};
// XGA+ scales "programmer_xga" to this width (and its height by the factor).
constexpr int kProgrammerXgaPlusWidth = 520;
constexpr Box kProgrammerViewXga{4, 2, 446, 306};
// The large strip shows its view 5 pixels inside every edge.
constexpr int kProgrammerViewInset = 5;
// The live area's eight playback faders start here and stand side by side.
constexpr Point kLiveFaderOrigin{166, 8};
constexpr Point kLiveFaderOriginXga{130, 6};
constexpr Size kPlaybackFaderArea{66, 373};
constexpr Size kPlaybackFaderAreaXga{53, 353};
constexpr Size kMaster{84, 400};
constexpr Size kMasterXga{72, 326};
constexpr Size kMasterWsvga{72, 286};
constexpr Size kGlobals{204, 96};
constexpr Size kGlobalsXga{164, 80};
constexpr Size kGlobalsWsvga{164, 70};
constexpr Size kBoot{320, 88};

// Seven-segment read-outs. The digits are drawn at their largest use (the
// bank display's large digit) and scaled down everywhere else.
constexpr Size kSegmentDigit{55, 69};
constexpr Size kSegmentBackground{75, 96};
constexpr Size kSegmentBackgroundXga{59, 74};
constexpr Box kSegmentDigitBox{10, 15, 55, 69};
constexpr Box kSegmentDigitBoxXga{7, 12, 45, 56};
constexpr Size kBeatArea{146, 38};
constexpr Size kBeatAreaXga{116, 30};
constexpr Point kBeatDigitOrigin{5, 4};
constexpr Point kBeatDigitOriginXga{2, 4};
constexpr Size kBeatDigit{22, 28};
constexpr Size kBeatDigitXga{18, 22};
constexpr Size kBeatDot{10, 10};
constexpr Size kBeatDotXga{8, 8};
constexpr int kBeatDotGap = 2;
constexpr int kBeatDotGapXga = 1;
constexpr Size kBeatSource{22, 12};
constexpr Size kBeatSourceXga{18, 10};
constexpr Size kBeatLed{20, 20};
constexpr Size kClock{150, 56};
constexpr Size kClockXga{120, 44};
constexpr Point kClockDigitOrigin{9, 13};
constexpr Point kClockDigitOriginXga{10, 12};
constexpr Size kClockDigit{24, 30};
constexpr Size kClockDigitXga{18, 22};
constexpr Size kClockColon{8, 30};
constexpr Size kClockColonXga{6, 22};

// The on-screen keyboard pictures (keys in KeyboardKeyMap.h). The keyboard
// fills its backdrop over 93 % of the picture's height, which must reach
// below the lowest key: large keys reach y 339, XGA keys y 270.
constexpr Size kKeyboard{1020, 368};
constexpr Size kKeyboardXga{818, 292};

// The window icon: exactly 32 x 32, pixel (0, 0) is the transparent colour.
constexpr Size kApplicationIcon{32, 32};

// Glyphs of the page "display".
constexpr int kFrameCorner = 8;
constexpr Size kCaptionCorner{8, 8};
constexpr Size kGraphSegment{32, 3};
constexpr Size kGrip{16, 10};
constexpr int kDisplayIcon = 32;
constexpr Size kFixtureTile{96, 80};
// Glyphs of the other pages.
constexpr int kBadge = 32;
constexpr int kShapeGlyph = 32;
constexpr int kPrismGlyph = 32;
constexpr int kGobo = 128;

// Places the main screen gives its fixed areas, per layout, taken from the
// root screen's rules with the sizes above.
struct Layout
{
    int index;
    // The working rectangle the root lays out in, at (0, 0).
    Size screen;
    // Heights of the top and bottom backgrounds the layout stacks; 0 for none.
    int topBackground;
    int bottomBackground;
    Size display;
    Box displayContent;
    bool extraShown;
    Point extra;
    // The extra area's own size at this index.
    Size extraArea;
    int masterX;
    Size master;
    Size live;
    int liveX;
    // Pixels between the live area's bottom and the working rectangle's.
    int liveBottomGap;
    Size programmer;
    // Pixels between the strip's right and bottom edges and the rectangle's.
    int programmerRightGap;
    int programmerBottomGap;
    Size modeButton;
};

constexpr Layout kLayouts[] = {
    {kWsvga,
     {1024, 600},
     0,
     0,
     kDisplayWsvga,
     kDisplayContentWsvga,
     false,
     {130, 0},
     {895, 132},
     1,
     kMasterWsvga,
     kLiveXga,
     1,
     4,
     kProgrammerXga,
     2,
     4,
     kButtonXga},
    {kXga,
     {1024, 768},
     kBackgroundTopXga.height,
     0,
     kDisplayXga,
     kDisplayContentXga,
     true,
     {130, 0},
     {895, 132},
     1,
     kMasterXga,
     kLiveXga,
     1,
     4,
     kProgrammerXga,
     2,
     4,
     kButtonXga},
    {kXgaPlus,
     {1152, 864},
     kBackgroundTopXgaPlus.height,
     0,
     kDisplayXgaPlus,
     kDisplayContentXgaPlus,
     true,
     {144, 0},
     {1010, 146},
     1,
     Enlarged(kMasterXga),
     Enlarged(kLiveXga),
     1,
     4,
     Size{kProgrammerXgaPlusWidth, Enlarged(kProgrammerXga.height)},
     2,
     4,
     Enlarged(kButtonXga)},
    {kSxga,
     {1280, 1024},
     kBackgroundTop.height,
     kBackgroundBottom.height,
     kDisplay,
     kDisplayContent,
     true,
     {163, 0},
     {1117, 176},
     2,
     kMaster,
     kLive,
     0,
     kBackgroundBottom.height,
     kProgrammer,
     2,
     kBackgroundBottom.height,
     kButton},
};

// Where a layout puts its areas, in screen coordinates.
constexpr Box DisplayBox(const Layout& layout)
{
    return Box{layout.screen.width / 2 - layout.display.width / 2, layout.topBackground, layout.display.width,
               layout.display.height};
}
constexpr Box ContentBox(const Layout& layout)
{
    return Box{DisplayBox(layout).x + layout.displayContent.x, DisplayBox(layout).y + layout.displayContent.y,
               layout.displayContent.width, layout.displayContent.height};
}
constexpr Box MasterBox(const Layout& layout)
{
    return Box{layout.masterX, DisplayBox(layout).y, layout.master.width, layout.master.height};
}
constexpr Box LiveBox(const Layout& layout)
{
    return Box{layout.liveX, layout.screen.height - layout.liveBottomGap - layout.live.height,
               layout.live.width, layout.live.height};
}
constexpr Box ProgrammerBox(const Layout& layout)
{
    return Box{layout.screen.width - layout.programmerRightGap - layout.programmer.width,
               layout.screen.height - layout.programmerBottomGap - layout.programmer.height,
               layout.programmer.width, layout.programmer.height};
}
constexpr Box ExtraBox(const Layout& layout)
{
    return Box{layout.extra.x, layout.extra.y, layout.extraArea.width, layout.extraArea.height};
}
} // namespace SkinGeometry
