/*
 * Runs the programmer panel. A selector column of eight page buttons and Clear sits beside
 * per-page faders, buttons, belts and a position pad, which mirror the selected fixtures and send
 * the operator's edits to the programmer proxy. Engine notices arrive in Update: Refresh shows the
 * current page's controls and marks what the programmer holds, and RebuildPageContents, often
 * deferred to OnTick through m_rebuildPending, copies attribute values into the controls. Fader
 * moves are queued in m_pendingFaders and sent once per tick. m_heldFaders keeps a moved fader on
 * the operator's value until the mirror confirms it or kHoldSeconds pass.
 */
#include "ui/programmer/AreaViewProgrammer.h"

#include "engine/core/Fx.h"
#include "engine/personality/ChannelFunction.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/ClipboardCueStream.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/ClipboardKind.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/library/PrxGobo.h"
#include "proxy/patch/PatchObservedSets.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxProgrammerChange.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersWheel.h"
#include "ui/programmer/Belt.h"
#include "ui/dialogs/DialogFx.h"
#include "ui/dialogs/DialogProgrammerColour.h"
#include "ui/dialogs/DialogProgrammerFan.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/Axis.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"
#include "util/Colour16.h"
#include "util/Coordinate.h"
#include "util/Frame.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Notice codes compared in Update and OnProgrammerNotice next to the named codes the proxies
// define.
const int kDestroyed = 6;
const int kNotifyAll = 0;
const int kNotifyList = 3;
const int kNotifyFixture = 15;
const int32_t kGap = 4;
const int32_t kFxIconSize = 32;

// The page sets are stored Position first, Beam second; the rest follow
// the page order.
uint32_t SetIndexOfPage(uint32_t page)
{
    // Page 0 (Beam) reads set 1, page 1 (Position) reads set 0, and page 5 reads set 5.
    if (page == 0)
    {
        return 1;
    }
    if (page == 1)
    {
        return 0;
    }
    return page;
}

// Both ends are included: Range(0, 2) is {0, 1, 2}. A first value above the last gives an empty
// set.
std::set<uint32_t> Range(uint32_t first, uint32_t last)
{
    std::set<uint32_t> types;
    for (uint32_t type = first; type <= last; ++type)
    {
        types.insert(type);
    }
    return types;
}

// Indexed by page number, so the order must match every page switch in this file.
const char* const kPageTexts[CAreaViewProgrammer::kPageCount] = {
    "Beam", "Position", "Colour Mix", "Colour Fix", "Gobo", "Custom", "Misc", "Frame"};

struct SMixFader
{
    const char* text;
    CRgba colour;
};

// The ten mix faders in order: the first seven feed the RGB-family colour and the last three the
// CMY colour. Each colour tints its fader and marks it while the programmer holds that colour.
const SMixFader kMixFaders[10] = {{"RED", CRgba(255, 0, 0, 255)},     {"GRE", CRgba(0, 255, 0, 255)},
                                  {"BLU", CRgba(0, 0, 255, 255)},     {"CLD", CRgba(255, 255, 255, 255)},
                                  {"WRM", CRgba(255, 192, 118, 255)}, {"AMB", CRgba(255, 128, 0, 255)},
                                  {"UV", CRgba(119, 12, 104, 255)},   {"CYA", CRgba(87, 253, 233, 255)},
                                  {"MAG", CRgba(255, 0, 115, 255)},   {"YEL", CRgba(255, 255, 0, 255)}};

// Same order as the first seven mix faders; each entry enables its fader only when the selection
// supports that channel.
const ChannelFunction kMixFunctions[7] = {cfRed, cfGreen, cfBlue, cfColdWhite, cfWarmWhite, cfAmber, cfUv};

// A value list and a support flag of one unit type over the selection.
struct SCollected
{
    std::vector<float> values;
    bool supported = false;

    // With three items of which two support the type, the result is two values and supported true.
    // With no supporting item, values stay empty and supported stays false.
    void Take(const CPrxFixtureSub* item, uint32_t type)
    {
        if (item->Supports(type))
        {
            values.push_back(item->GetAttribute(type).GetFloat());
            supported = true;
        }
    }
};

float Finite(float value)
{
    // Clamps to [-1, 1] and turns NaN or infinity into 0: 1.5 gives 1, -3 gives -1, NaN gives 0.
    return std::isfinite(value) ? std::max(-1.0f, std::min(1.0f, value)) : 0.0f;
}

// A rectangle from its corner and size.
CRect Box(int32_t x, int32_t y, int32_t width, int32_t height)
{
    CRect rect;
    rect.Set(x, y, width, height);
    return rect;
}

// Fader captions are shown in capitals as they are, never translated.
void SetFaderText(CSoftFader* fader, const std::string& text)
{
    // Only ASCII a to z change: "Speed" becomes "SPEED", and "ROT1" stays as it is.
    std::string upper = text;
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    fader->SetText(upper, false, true);
}
} // namespace

CAreaViewProgrammer::CAreaViewProgrammer(CArea* parent, CProxyTavrik* root)
    : CArea(parent, 300, 200), m_root(root), m_activeColour(255, 0, 0, 255)
{
    SetName("CAreaViewProgrammer");
    // Unit type sets by storage index (see SetIndexOfPage), which Refresh uses to mark page
    // buttons. Set 6 drops utPrismShake, and set 7 holds only utFrame.
    m_pageTypes[0] = Range(0, 2);
    m_pageTypes[1] = Range(3, 13);
    m_pageTypes[2] = Range(14, 16);
    m_pageTypes[3] = Range(17, 26);
    m_pageTypes[4] = Range(27, 35);
    m_pageTypes[5] = Range(52, 59);
    m_pageTypes[6] = Range(36, 50);
    m_pageTypes[6].erase(utPrismShake);
    m_pageTypes[7] = {utFrame};
    // Without a root, every proxy pointer stays null. GetPage then returns kPageCount, so no page
    // is filled or shown and every input is dropped.
    if (m_root)
    {
        m_goboManager = m_root->GetGoboManager();
        m_programmer = m_root->GetProgrammer();
        m_selection = m_root->GetSelectionFixture();
        m_options = m_root->GetOptions();
    }

    for (uint32_t page = 0; page < kPageCount; ++page)
    {
        m_pageButtons[page] = AddButton(2);
    }
    m_clearButton = new CViewButton(this, 0);
    // Clear reports press and release separately, so the programmer's clear button stays down
    // while it is held.
    m_clearButton->SetPressCallback(this, &CAreaViewProgrammer::OnClearPressed);
    m_clearButton->SetReleaseCallback(this, &CAreaViewProgrammer::OnClearReleased);
    AddChild(m_clearButton);

    m_dimmerFader = AddFader();
    // Modifier clicks on the dimmer go to an empty handler.
    m_dimmerFader->SetModifierClickCallback(this, &CAreaViewProgrammer::IgnoreModifierClick);
    m_intensityFxButton = AddButton(0);
    m_shutterButton = new CViewButton(this, 2);
    // The shutter acts on release, not on click; SendShutter decides the state it sends.
    m_shutterButton->SetReleaseCallback(this, &CAreaViewProgrammer::ControlCallback);
    AddChild(m_shutterButton);
    m_irisFader = AddFader();
    m_irisFxButton = AddButton(0);
    m_focusFader = AddFader();
    m_zoomFader = AddFader();
    m_frostFader = AddFader();
    m_strobeLinearFader = AddFader();
    m_strobePulseFader = AddFader();
    m_strobeRandomFader = AddFader();

    m_positionPad = new CAxis(this, false);
    m_positionPad->SetChangeCallback(this, &CAreaViewProgrammer::ControlCallback);
    AddChild(m_positionPad);
    m_homeButton = AddButton(0);
    m_flipButton = AddButton(0);
    m_shapeFxButton = AddButton(0);
    m_fanningButton = AddButton(0);
    m_fineButton = AddButton(2);
    m_speedFader = AddFader();

    for (size_t n = 0; n < m_mixFaders.size(); ++n)
    {
        m_mixFaders[n] = AddFader();
        // The tint is also kept in m_mixColours, which RefreshColourMixPage uses as the held mark
        // in place of m_activeColour.
        m_mixColours[n] = kMixFaders[n].colour;
        m_mixFaders[n]->SetValueColour(kMixFaders[n].colour);
    }
    m_pickerButton = AddButton(0);
    m_colourMixFxButton = AddButton(0);

    for (uint32_t n = 0; n < 3; ++n)
    {
        // The colour belts use consecutive unit types from utColour1; the gobo belts below step by
        // two types from utGobo1.
        m_colourBelts[n] = AddBelt(static_cast<UnitType>(utColour1 + n));
    }
    for (uint32_t n = 0; n < 3; ++n)
    {
        m_colourScrollFaders[n] = AddFader();
        m_colourRandomFaders[n] = AddFader();
    }
    m_ctcFader = AddFader();

    for (uint32_t n = 0; n < 3; ++n)
    {
        m_goboBelts[n] = AddBelt(static_cast<UnitType>(utGobo1 + 2 * n));
    }
    m_goboScrollFader = AddFader();
    for (uint32_t n = 0; n < 3; ++n)
    {
        // The gobo rotation faders, the prism rotation fader and the barrel fader start at -1
        // instead of the fader's default minimum.
        m_goboRotationFaders[n] = AddFader(-1.0f);
    }
    m_goboIndexFader = AddFader();
    m_goboShakeFader = AddFader();

    m_prismBelt = AddBelt(utPrism);
    m_prismScrollFader = AddFader();
    m_prismRotationFader = AddFader(-1.0f);
    m_prismIndexFader = AddFader();
    m_barrelFader = AddFader(-1.0f);
    m_lampOnButton = AddButton(0);
    m_lampOffButton = AddButton(0);
    m_resetButton = AddButton(0);
    m_displayButton = AddButton(2);
    m_ladButton = AddButton(2);
    m_standAloneButton = AddButton(2);
    m_fogFader = AddFader();
    m_fanFader = AddFader();
    m_macroBelt = AddBelt(utMacro);

    for (CSoftFader*& fader : m_customFaders)
    {
        fader = AddFader();
    }
    for (CSoftFader*& fader : m_frameFaders)
    {
        fader = AddFader();
    }
    m_frameRotationFader = AddFader();

    // Each set observes at most kMaxObserved subjects; the destructor clears them.
    m_observedStreams.reset(new CObservedSet<CPrxProgrammerStream>(kMaxObserved));
    m_observedChanges.reset(new CObservedSet<CPrxProgrammerChange>(kMaxObserved));
    m_observedFixtures.reset(new CObservedSet<CPrxFixtureSub>(kMaxObserved));

    if (m_options)
    {
        Observe(static_cast<CSubject*>(m_options));
    }
    if (m_programmer)
    {
        Observe(m_programmer);
    }
    if (m_selection)
    {
        Observe(m_selection);
    }
    // Start-up order: captions first, then code 0 (kNotifyAll) to observe streams and changes,
    // then ResyncSelection to observe fixtures and fill the current page, and finally
    // Refresh(true) so every page's controls get their visibility.
    UpdateTexts(0);
    OnProgrammerNotice(0);
    ResyncSelection();
    Refresh(true);
}

CAreaViewProgrammer::~CAreaViewProgrammer()
{
    // The sets stop observing before the controls and dialogs go with the
    // base.
    m_observedStreams->Clear(this);
    m_observedChanges->Clear(this);
    m_observedFixtures->Clear(this);
}

CViewButton* CAreaViewProgrammer::AddButton(int32_t mode)
{
    CViewButton* button = new CViewButton(this, mode);
    button->SetClickCallback(this, &CAreaViewProgrammer::ControlCallback);
    AddChild(button);
    return button;
}

CSoftFader* CAreaViewProgrammer::AddFader(float minimum)
{
    CSoftFader* fader = new CSoftFader(this, 0, false);
    fader->SetHighlightOnPress(false);
    fader->SetCallback(this, &CAreaViewProgrammer::ControlCallback);
    // A minimum of 0 leaves the fader's own default untouched.
    if (minimum != 0.0f)
    {
        fader->SetMinimum(minimum);
    }
    AddChild(fader);
    return fader;
}

CBelt* CAreaViewProgrammer::AddBelt(UnitType type)
{
    CBelt* belt = new CBelt(this, m_goboManager, type);
    belt->SetCallback(this, &CAreaViewProgrammer::ControlCallback);
    AddChild(belt);
    return belt;
}

// There is one overload per sender type, because each widget's callback has its own signature; all
// of them forward to OnControlChanged as a plain area.
void CAreaViewProgrammer::ControlCallback(void* context, CAreaButton* sender)
{
    static_cast<CAreaViewProgrammer*>(context)->OnControlChanged(sender);
}

void CAreaViewProgrammer::ControlCallback(void* context, CSoftFader* sender)
{
    static_cast<CAreaViewProgrammer*>(context)->OnControlChanged(sender);
}

void CAreaViewProgrammer::ControlCallback(void* context, CBelt* sender)
{
    static_cast<CAreaViewProgrammer*>(context)->OnControlChanged(sender);
}

void CAreaViewProgrammer::ControlCallback(void* context, CAxis* sender)
{
    static_cast<CAreaViewProgrammer*>(context)->OnControlChanged(sender);
}

void CAreaViewProgrammer::ControlCallback(void* context, CDialogFx* sender)
{
    static_cast<CAreaViewProgrammer*>(context)->OnControlChanged(sender);
}

void CAreaViewProgrammer::ControlCallback(void* context, CDialogProgrammerColour* sender)
{
    static_cast<CAreaViewProgrammer*>(context)->OnControlChanged(sender);
}

// Left empty so that modifier clicks on the dimmer do nothing.
void CAreaViewProgrammer::IgnoreModifierClick(void*, CSoftFader*) {}

void CAreaViewProgrammer::OnClearPressed(void* context, CAreaButton* button, int)
{
    CAreaViewProgrammer* view = static_cast<CAreaViewProgrammer*>(context);
    // The pointer comparison guards against any other button sharing this callback.
    if (button == view->m_clearButton && view->m_programmer)
    {
        view->m_programmer->SetButtonClear(true);
    }
}

void CAreaViewProgrammer::OnClearReleased(void* context, CAreaButton* button)
{
    CAreaViewProgrammer* view = static_cast<CAreaViewProgrammer*>(context);
    if (button == view->m_clearButton && view->m_programmer)
    {
        view->m_programmer->SetButtonClear(false);
    }
}

// ---- Texts, notifications, tick ----

void CAreaViewProgrammer::UpdateTexts(int code)
{
    // Code 0 and a language change reset every caption; FillCustomPage later overwrites the custom
    // captions with wheel labels. A screen size change only invalidates the colour and gobo belts,
    // and other codes do nothing.
    if (code == 0 || code == kLanguageChanged)
    {
        for (uint32_t page = 0; page < kPageCount; ++page)
        {
            m_pageButtons[page]->SetText(kPageTexts[page], true, false);
        }
        m_clearButton->SetText("Clear", true, false);
        SetFaderText(m_dimmerFader, "DIMM");
        m_intensityFxButton->SetText("FX", true, false);
        m_irisFxButton->SetText("FX", true, false);
        m_shutterButton->SetText("Shutter", true, false);
        SetFaderText(m_irisFader, "IRIS");
        SetFaderText(m_focusFader, "FOCS");
        SetFaderText(m_zoomFader, "ZOOM");
        SetFaderText(m_frostFader, "FROS");
        SetFaderText(m_strobeLinearFader, "ST L");
        SetFaderText(m_strobePulseFader, "ST P");
        SetFaderText(m_strobeRandomFader, "ST R");
        m_homeButton->SetText("Home", true, false);
        m_flipButton->SetText("Flip", true, false);
        m_shapeFxButton->SetText("FX", true, false);
        m_fanningButton->SetText("Fanning", true, false);
        m_fineButton->SetText("Fine", true, false);
        SetFaderText(m_speedFader, "Speed");
        for (size_t n = 0; n < m_mixFaders.size(); ++n)
        {
            m_mixFaders[n]->SetText(kMixFaders[n].text, true, true);
        }
        m_pickerButton->SetText("PICKER", false, false);
        m_colourMixFxButton->SetText("FX", true, false);
        for (uint32_t n = 0; n < 3; ++n)
        {
            m_colourBelts[n]->SetText(std::to_string(n + 1));
            SetFaderText(m_colourScrollFaders[n], "SCRL");
            SetFaderText(m_colourRandomFaders[n], "RAND");
            m_goboBelts[n]->SetText(std::to_string(n + 1));
            SetFaderText(m_goboRotationFaders[n], "ROT" + std::to_string(n + 1));
        }
        SetFaderText(m_ctcFader, "CTC");
        SetFaderText(m_goboScrollFader, "SCRL");
        SetFaderText(m_goboIndexFader, "INDX");
        SetFaderText(m_goboShakeFader, "SHAK");
        m_prismBelt->SetText("PRSM");
        SetFaderText(m_prismScrollFader, "SCRL");
        SetFaderText(m_prismRotationFader, "ROTA");
        SetFaderText(m_prismIndexFader, "INDX");
        SetFaderText(m_barrelFader, "BRRL");
        m_lampOnButton->SetText("Lamp On", true, false);
        m_lampOffButton->SetText("Lamp Off", true, false);
        m_resetButton->SetText("Reset", true, false);
        m_displayButton->SetText("Display", true, false);
        m_ladButton->SetText("LAD", true, false);
        m_standAloneButton->SetText("Stand Alone", true, false);
        m_fogFader->SetText("Fog", true, true);
        m_fanFader->SetText("Fan", true, true);
        m_macroBelt->SetText("MACR");
        for (size_t n = 0; n < m_customFaders.size(); ++n)
        {
            SetFaderText(m_customFaders[n], "CUS" + std::to_string(n + 1));
        }
        for (size_t n = 0; n < m_frameFaders.size(); ++n)
        {
            SetFaderText(m_frameFaders[n], std::to_string(n + 1));
        }
        SetFaderText(m_frameRotationFader, "ROT");
    }
    else if (code == kScreenSizeChanged)
    {
        for (CBelt* belt : m_colourBelts)
        {
            belt->Invalidate();
        }
        for (CBelt* belt : m_goboBelts)
        {
            belt->Invalidate();
        }
    }
}

uint32_t CAreaViewProgrammer::GetPage() const
{
    // Without a programmer the page is kPageCount, which matches no case in the page switches and
    // makes ShowOnPage hide every control.
    return m_programmer ? m_programmer->GetPage() : kPageCount;
}

// Filters fixture attribute notices by the current page: page 0 (Beam) takes types 3 to 13 and
// page 1 (Position) takes 0 to 2. Type 15, for example, counts only on page 2. No programmer gives
// false for every type.
bool CAreaViewProgrammer::IsTypeOnCurrentPage(uint32_t unitType) const
{
    switch (GetPage())
    {
    case 0:
        return unitType >= 3 && unitType <= 13;
    case 1:
        return unitType <= 2;
    case 2:
        return unitType >= 14 && unitType <= 16;
    case 3:
        return unitType >= 17 && unitType <= 26;
    case 4:
        return unitType >= 27 && unitType <= 35;
    case 5:
        return unitType >= 52 && unitType <= 59;
    case 6:
        return unitType >= 36 && unitType <= 50;
    case 7:
        return unitType == utFrame;
    default:
        return false;
    }
}

void CAreaViewProgrammer::UpdatePageButtons()
{
    const uint32_t page = GetPage();
    for (uint32_t n = 0; n < kPageCount; ++n)
    {
        // At most one button is on; none is on when GetPage returns kPageCount.
        m_pageButtons[n]->SetOn(n == page);
    }
}

void CAreaViewProgrammer::ObserveStreams()
{
    ObserveProgrammerStreams(this, m_observedStreams.get(), m_programmer);
}

void CAreaViewProgrammer::ObserveChanges()
{
    // Changes are observed per selected fixture's programmer stream, so this must run again
    // whenever either the programmer's streams or the selection change.
    ObserveSelectionProgrammerChanges(this, m_observedChanges.get(), m_programmer, m_selection);
}

void CAreaViewProgrammer::ResyncSelection()
{
    // Another selection shows other fixtures' values; nothing is waited for.
    m_heldFaders.clear();
    ObserveChanges();
    ObserveSelectedFixtures(this, m_observedFixtures.get(), m_selection);
    // Refresh runs before the fill so marks and visibility already match the new selection when
    // the values arrive.
    Refresh(false);
    RebuildPageContents();
}

void CAreaViewProgrammer::OnProgrammerNotice(int code)
{
    switch (code)
    {
    // A page change refreshes all pages so the old page's controls are hidden, then fills and
    // relays out the new page, since Layout places only the current page.
    case kPageChanged:
        Refresh(true);
        RebuildPageContents();
        Relayout();
        break;
    case kFineChanged:
        if (m_programmer)
        {
            // The pad's fine mode follows GetFlag367, the same flag the Fine button sets.
            m_positionPad->SetFine(m_programmer->GetFlag367());
        }
        break;
    case kClearButtonChanged:
    case kClearLedChanged:
        Refresh(false);
        break;
    // Catch-all and list notices can add or drop streams, so stream and change observation is
    // redone before refreshing.
    case kNotifyAll:
    case kNotifyList:
        ObserveStreams();
        ObserveChanges();
        Refresh(false);
        break;
    default:
        break;
    }
}

void CAreaViewProgrammer::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    // Dispatch order: options, programmer, observed streams, changes and fixtures, then the
    // selection last. Each branch that matches returns, so a subject is handled once.
    if (m_options && subject == static_cast<CSubject*>(m_options))
    {
        UpdateTexts(code);
        return;
    }
    if (m_programmer && subject == static_cast<CSubject*>(m_programmer))
    {
        OnProgrammerNotice(code);
        return;
    }
    if (CPrxProgrammerStream* stream = dynamic_cast<CPrxProgrammerStream*>(subject))
    {
        // A stream outside the observed set falls through to the later checks.
        if (m_observedStreams->Contains(stream))
        {
            // Stream, list and fixture notices can change which changes exist, so change
            // observation is redone before the refresh.
            if (code == kNotifyAll || code == kNotifyList || code == kNotifyFixture)
            {
                ObserveChanges();
                Refresh(false);
            }
            else if (code == kDestroyed)
            {
                // A destroyed subject is removed from its set; this happens for streams, changes
                // and fixtures alike.
                m_observedStreams->Remove(stream, this);
            }
            return;
        }
    }
    if (CPrxProgrammerChange* change = dynamic_cast<CPrxProgrammerChange*>(subject))
    {
        if (m_observedChanges->Contains(change))
        {
            // A change of type alters only marks, so Refresh runs without a rebuild.
            if (code == kNotifyAll || code == kChangeTypeChanged)
            {
                Refresh(false);
            }
            else if (code == kChangeValueChanged)
            {
                // Every selected fixture's change answers a programmer
                // edit: the tick rebuilds once for all of them.
                m_rebuildPending = true;
            }
            else if (code == kDestroyed)
            {
                m_observedChanges->Remove(change, this);
            }
            return;
        }
    }
    if (CPrxFixtureSub* fixture = dynamic_cast<CPrxFixtureSub*>(subject))
    {
        if (m_observedFixtures->Contains(fixture))
        {
            // An attribute notice carries kFirstAttributeCode plus the unit type. Only types on
            // the current page set the deferred rebuild; the others are dropped.
            if (code >= kFirstAttributeCode)
            {
                if (IsTypeOnCurrentPage(static_cast<uint32_t>(code - kFirstAttributeCode)))
                {
                    m_rebuildPending = true;
                }
            }
            else if (code == kDestroyed)
            {
                m_observedFixtures->Remove(fixture, this);
            }
            else if (code == kVirtualDimmerChanged)
            {
                // A virtual dimmer change rebuilds at once instead of waiting for the tick.
                RebuildPageContents();
                Refresh(false);
            }
            else if (code == kNotifyAll)
            {
                Refresh(false);
            }
            return;
        }
    }
    if (m_selection && subject == static_cast<CSubject*>(m_selection))
    {
        // Only catch-all and list notices from the selection resync; other selection codes are
        // ignored.
        if (code == kNotifyAll || code == kNotifyList)
        {
            ResyncSelection();
        }
    }
}

// Order per tick: send the queued fader values first, then age the held faders by the tick's
// seconds, then do at most one rebuild however many notices asked for one.
void CAreaViewProgrammer::OnTick(float seconds)
{
    FlushFaders();
    for (auto held = m_heldFaders.begin(); held != m_heldFaders.end();)
    {
        held->second.seconds += seconds;
        // A hold younger than kHoldSeconds stays. For example, with ticks of 0.1 seconds a fader
        // released at age 0 ends its hold on the first tick that brings it to kHoldSeconds.
        if (held->second.seconds < kHoldSeconds)
        {
            ++held;
            continue;
        }
        // The engine never showed the value (it may have refused or
        // changed it): the fader shows the mirror again.
        held = m_heldFaders.erase(held);
        m_rebuildPending = true;
    }
    if (m_rebuildPending)
    {
        RebuildPageContents();
    }
    // Cleared even when no rebuild ran, so a flag set during this tick never carries over.
    m_rebuildPending = false;
}

// ---- The selection ----

std::vector<CPrxFixtureSub*> CAreaViewProgrammer::Items(bool places) const
{
    // With places true, null entries are kept so index i matches selection index i, as the
    // per-fixture lists sent through SetValues need. With false they are skipped, so callers may
    // dereference every item.
    std::vector<CPrxFixtureSub*> items;
    if (!m_selection)
    {
        return items;
    }
    const uint32_t count = m_selection->GetCount();
    items.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        CPrxFixtureSub* item = m_selection->GetFixtureSub(i);
        if (item || places)
        {
            items.push_back(item);
        }
    }
    return items;
}

CPrxFixtureSub* CAreaViewProgrammer::FirstItem() const
{
    return m_selection && m_selection->GetCount() > 0 ? m_selection->GetFixtureSub(0) : nullptr;
}

CPrxFixtureSub* CAreaViewProgrammer::LastItem() const
{
    // Null for a missing or empty selection; the last entry may itself be null when it is
    // unresolved.
    return m_selection && m_selection->GetCount() > 0
               ? m_selection->GetFixtureSub(m_selection->GetCount() - 1)
               : nullptr;
}

CPrxPersRef CAreaViewProgrammer::PersRefOf(const CPrxFixtureSub* item) const
{
    return item ? item->GetPersRef() : CPrxPersRef();
}

// Bit n is set when any selected fixture's programmer stream holds a change for unit type n; types
// 64 and above are dropped. One dimmer change in any stream is enough to set held[utDimmer].
std::bitset<64> CAreaViewProgrammer::HeldTypes() const
{
    std::bitset<64> held;
    if (!m_programmer)
    {
        return held;
    }
    for (CPrxFixtureSub* item : Items(false))
    {
        const CPrxProgrammerStream* stream = m_programmer->FindStream(item);
        if (!stream)
        {
            continue;
        }
        for (uint32_t c = 0; c < stream->GetCountChange(); ++c)
        {
            const CPrxProgrammerChange* change = stream->GetChange(c);
            if (change && change->GetAttribute() < held.size())
            {
                held.set(change->GetAttribute());
            }
        }
    }
    return held;
}

// ---- Filling the pages ----

void CAreaViewProgrammer::RebuildPageContents()
{
    ++m_rebuilds;
    // Only the current page is filled; another page gets filled when it becomes current through
    // kPageChanged.
    switch (GetPage())
    {
    case 0:
        FillBeamPage();
        break;
    case 1:
        FillPositionPage();
        break;
    case 2:
        FillColourMixPage();
        break;
    case 3:
        FillColourFixPage();
        break;
    case 4:
        FillGoboPage();
        break;
    case 5:
        FillCustomPage();
        break;
    case 6:
        FillMiscPage();
        break;
    case 7:
        FillFramePage();
        break;
    default:
        break;
    }
}

// Returns false, leaving icon and visible untouched, when the programmer holds no change for the
// type. Otherwise it draws the change's shape glyph into a fresh icon and shows it unless the
// algorithm is fxNone. Callers loop over the selection, so the last item with a change decides.
bool CAreaViewProgrammer::TakeFx(const CPrxFixtureSub* item, UnitType type, CKelmarImage& icon,
                                 bool& visible) const
{
    if (!m_programmer)
    {
        return false;
    }
    const CPrxProgrammerStream* stream = m_programmer->FindStream(item);
    if (!stream)
    {
        return false;
    }
    const int index = stream->IndexOfAttribute(type);
    const CPrxProgrammerChange* change =
        index < 0 ? nullptr : stream->GetChange(static_cast<uint32_t>(index));
    if (!change)
    {
        return false;
    }
    const CFx fx = change->GetValue().GetShape();
    icon = CKelmarImage();
    GetGlyphManager().GetGlyphInto(icon, "shape", GetFxAlgorithmName(fx.GetAlgorithm()), kFxIconSize);
    visible = fx.GetAlgorithm() != fxNone;
    return true;
}

void CAreaViewProgrammer::SetFxIcon(CViewButton* button, const CKelmarImage& icon, bool visible)
{
    button->SetIcon(icon);
    button->SetIconVisible(visible);
}

void CAreaViewProgrammer::FillBeamPage()
{
    bool shutterSupported = false;
    bool shutter = false;
    SCollected dimmer, iris, focus, zoom, frost, linear, pulse, random;
    CKelmarImage intensityIcon, irisIcon;
    bool intensityVisible = false, irisVisible = false;
    for (CPrxFixtureSub* item : Items(false))
    {
        if (item->Supports(utShutter))
        {
            shutterSupported = true;
            // With several supporting fixtures, the last one's shutter state is shown.
            shutter = item->GetAttribute(utShutter).GetBool();
        }
        dimmer.Take(item, utDimmer);
        iris.Take(item, utIris);
        focus.Take(item, utFocus);
        zoom.Take(item, utZoom);
        frost.Take(item, utFrost);
        linear.Take(item, utStrobeLinear);
        pulse.Take(item, utStrobePulse);
        random.Take(item, utStrobeRandom);
        // FX icons on this page come only from programmer changes, not from the fixtures'
        // attributes.
        if (m_programmer && m_programmer->FindStream(item))
        {
            TakeFx(item, utIntensityFx, intensityIcon, intensityVisible);
            TakeFx(item, utIrisFx, irisIcon, irisVisible);
        }
    }
    FillFader(m_dimmerFader, dimmer.values, dimmer.supported);
    m_shutterButton->SetEnabled(shutterSupported);
    m_shutterButton->SetOn(shutter);
    // Each FX button is enabled by its fader's attribute (dimmer or iris), not by the FX type
    // itself.
    m_intensityFxButton->SetEnabled(dimmer.supported);
    SetFxIcon(m_intensityFxButton, intensityIcon, intensityVisible);
    m_irisFxButton->SetEnabled(iris.supported);
    SetFxIcon(m_irisFxButton, irisIcon, irisVisible);
    FillFader(m_irisFader, iris.values, iris.supported);
    FillFader(m_focusFader, focus.values, focus.supported);
    FillFader(m_zoomFader, zoom.values, zoom.supported);
    FillFader(m_frostFader, frost.values, frost.supported);
    FillFader(m_strobeLinearFader, linear.values, linear.supported);
    FillFader(m_strobePulseFader, pulse.values, pulse.supported);
    FillFader(m_strobeRandomFader, random.values, random.supported);
}

void CAreaViewProgrammer::FillPositionPage()
{
    SCollected speed;
    std::vector<CValue> pad;
    bool position = false, offHome = false, shape = false;
    CKelmarImage shapeIcon;
    bool shapeVisible = false;
    // Items(true) keeps one pad entry per selection place, unresolved places included.
    for (CPrxFixtureSub* item : Items(true))
    {
        if (!item)
        {
            // An unresolved entry keeps its place in the engine's numbering.
            pad.push_back(CValue(vtUnknown));
            continue;
        }
        speed.Take(item, utSpeed);
        if (item->Supports(utPosition))
        {
            const CValue value = item->GetAttribute(utPosition);
            pad.push_back(value);
            position = true;
            const CCoordinate coordinate = value.GetCoordinate();
            // Home is enabled as soon as any fixture is away from (0, 0); (0, 0.2) counts.
            if (coordinate.GetX() != 0.0f || coordinate.GetY() != 0.0f)
            {
                offHome = true;
            }
        }
        else
        {
            // The pad neither draws nor moves a placeholder; it only keeps
            // the fixture's place.
            pad.push_back(CValue(vtUnknown));
        }
        // Here the shape icon comes from the fixture's own attribute, and the last supporting
        // fixture wins.
        if (item->Supports(utShape))
        {
            const CFx fx = item->GetAttribute(utShape).GetShape();
            shapeIcon = CKelmarImage();
            GetGlyphManager().GetGlyphInto(shapeIcon, "shape", GetFxAlgorithmName(fx.GetAlgorithm()),
                                           kFxIconSize);
            shapeVisible = fx.GetAlgorithm() != fxNone;
            shape = true;
        }
    }
    FillFader(m_speedFader, speed.values, speed.supported);
    m_positionPad->SetEnabled(position);
    m_positionPad->SetValues(pad);
    m_homeButton->SetEnabled(offHome);
    m_flipButton->SetEnabled(shape);
    m_shapeFxButton->SetEnabled(shape);
    SetFxIcon(m_shapeFxButton, shapeIcon, shapeVisible);
    m_fanningButton->SetEnabled(position);
}

void CAreaViewProgrammer::FillColourMixPage()
{
    SCollected rgb[7];
    SCollected cmy[3];
    bool rgbChannels = false, cmyFlag = false;
    CKelmarImage fxIcon;
    bool fxVisible = false;
    for (CPrxFixtureSub* item : Items(false))
    {
        if (item->Supports(utColourRgb))
        {
            // Only colour index 0 is read; its seven parts go to the first seven faders in
            // kMixFaders order.
            const CColour16 colour = item->GetAttribute(utColourRgb).GetColourAt(0);
            const float parts[7] = {colour.GetRed(),       colour.GetGreen(),     colour.GetBlue(),
                                    colour.GetColdWhite(), colour.GetWarmWhite(), colour.GetAmber(),
                                    colour.GetUv()};
            for (int n = 0; n < 7; ++n)
            {
                rgb[n].values.push_back(parts[n]);
            }
            // FX and picker enabling needs HasColourMixRgb; supporting utColourRgb alone is not
            // enough.
            if (item->HasColourMixRgb())
            {
                rgbChannels = true;
            }
        }
        if (item->Supports(utColourCmy))
        {
            const CColour16 colour = item->GetAttribute(utColourCmy).GetColourAt(0);
            cmy[0].values.push_back(colour.GetCyan());
            cmy[1].values.push_back(colour.GetMagenta());
            cmy[2].values.push_back(colour.GetYellow());
            cmyFlag = true;
        }
        TakeFx(item, utColourMixFx, fxIcon, fxVisible);
    }
    m_colourMixFxButton->SetEnabled(rgbChannels || cmyFlag);
    SetFxIcon(m_colourMixFxButton, fxIcon, fxVisible);
    for (int n = 0; n < 7; ++n)
    {
        ShowFaderValues(m_mixFaders[n], rgb[n].values);
        // Each RGB-family fader is enabled by the selection's support for that fader's channel,
        // looked up through kMixFunctions.
        m_mixFaders[n]->SetEnabled(m_selection && m_selection->Supports(utColourRgb, kMixFunctions[n]));
    }
    m_pickerButton->SetEnabled(rgbChannels || cmyFlag);
    for (int n = 0; n < 3; ++n)
    {
        ShowFaderValues(m_mixFaders[7 + n], cmy[n].values);
        m_mixFaders[7 + n]->SetEnabled(cmyFlag);
    }
}

void CAreaViewProgrammer::FillColourFixPage()
{
    // The belts show the first item's personality whatever fixtures follow it.
    const CPrxPersRef reference = PersRefOf(FirstItem());
    CValue beltValues[3] = {CValue(vtUnknown), CValue(vtUnknown), CValue(vtUnknown)};
    bool beltFlags[3] = {false, false, false};
    SCollected scroll[3], random[3], ctc;
    for (CPrxFixtureSub* item : Items(false))
    {
        for (uint32_t n = 0; n < 3; ++n)
        {
            const uint32_t type = utColour1 + n;
            if (item->Supports(type))
            {
                // The first supporting fixture's value wins here, while the gobo and misc pages
                // let the last one win.
                if (beltValues[n].GetType() == vtUnknown)
                {
                    beltValues[n] = item->GetAttribute(type);
                }
                beltFlags[n] = true;
            }
        }
        for (uint32_t n = 0; n < 3; ++n)
        {
            scroll[n].Take(item, utColour1Scroll + n);
            random[n].Take(item, utColour1Random + n);
        }
        ctc.Take(item, utCtc);
    }
    for (uint32_t n = 0; n < 3; ++n)
    {
        m_colourBelts[n]->SetPersRef(reference);
        // A wheel no fixture supports keeps the belt's previous value and is only disabled.
        if (beltValues[n].GetType() != vtUnknown)
        {
            m_colourBelts[n]->SetValue(beltValues[n], true);
        }
        m_colourBelts[n]->SetEnabled(beltFlags[n]);
    }
    for (uint32_t n = 0; n < 3; ++n)
    {
        FillFader(m_colourScrollFaders[n], scroll[n].values, scroll[n].supported);
    }
    for (uint32_t n = 0; n < 3; ++n)
    {
        FillFader(m_colourRandomFaders[n], random[n].values, random[n].supported);
    }
    FillFader(m_ctcFader, ctc.values, ctc.supported);
}

void CAreaViewProgrammer::FillGoboPage()
{
    uint32_t slots[3] = {CBelt::kNoSlot, CBelt::kNoSlot, CBelt::kNoSlot};
    bool flags[3] = {false, false, false};
    SCollected scroll, rotation[3], index, shake;
    for (CPrxFixtureSub* item : Items(false))
    {
        for (uint32_t n = 0; n < 3; ++n)
        {
            const uint32_t type = utGobo1 + 2 * n;
            if (item->Supports(type))
            {
                // The last supporting fixture's slot wins; a wheel nobody supports stays at
                // kNoSlot.
                slots[n] = item->GetAttribute(type).GetUnsigned();
                flags[n] = true;
            }
        }
        scroll.Take(item, utGoboScroll);
        for (uint32_t n = 0; n < 3; ++n)
        {
            rotation[n].Take(item, utGobo1Rotation + 2 * n);
        }
        index.Take(item, utGoboIndex);
        shake.Take(item, utGoboShake);
    }
    const CPrxPersRef reference = PersRefOf(FirstItem());
    for (uint32_t n = 0; n < 3; ++n)
    {
        m_goboBelts[n]->SetEnabled(flags[n]);
        m_goboBelts[n]->SetPersRef(reference);
        m_goboBelts[n]->SetSlotIndex(slots[n], true);
    }
    FillFader(m_goboScrollFader, scroll.values, scroll.supported);
    for (uint32_t n = 0; n < 3; ++n)
    {
        FillFader(m_goboRotationFaders[n], rotation[n].values, rotation[n].supported);
    }
    FillFader(m_goboIndexFader, index.values, index.supported);
    FillFader(m_goboShakeFader, shake.values, shake.supported);
}

void CAreaViewProgrammer::FillCustomPage()
{
    // "CUS1" to "CUS8" are codes, like the page's other fader captions, and
    // no language has a word for them: asked for them, the translation
    // logged a miss for each at every fill.
    std::string labels[8];
    for (int n = 0; n < 8; ++n)
    {
        labels[n] = "CUS" + std::to_string(n + 1);
    }
    SCollected custom[8];
    for (CPrxFixtureSub* item : Items(false))
    {
        for (uint32_t n = 0; n < 8; ++n)
        {
            custom[n].Take(item, utCustom1 + n);
        }
    }
    // Labels come from the last item's custom wheels; an empty label keeps the CUS code.
    // SetFaderText then capitalises them, so a wheel label "Lens" shows as "LENS".
    if (const CPrxFixtureSub* last = LastItem())
    {
        const CPrxPersRef reference = last->GetPersRef();
        for (uint32_t n = 0; n < 8; ++n)
        {
            const CPrxPersWheel* wheel = reference.GetWheel(ucCustom, n);
            if (wheel && !wheel->GetLabel().empty())
            {
                labels[n] = wheel->GetLabel();
            }
        }
    }
    for (uint32_t n = 0; n < 8; ++n)
    {
        FillFader(m_customFaders[n], custom[n].values, custom[n].supported);
        SetFaderText(m_customFaders[n], labels[n]);
    }
}

// Returns the index of the first prism-wheel slot whose facet equals prism, or 0 when there is no
// wheel or no match. With facets {1, 3, 6}, prism 3 gives 1.
uint32_t FindPrismSlot(uint32_t prism, const CPrxPersRef& reference)
{
    const CPrxPersWheel* wheel = reference.FindWheel(utPrism);
    if (!wheel)
    {
        return 0;
    }
    for (uint32_t n = 0; n < wheel->GetCountSlot(); ++n)
    {
        const CPrxPersSlot* slot = wheel->GetSlot(n);
        if (slot && slot->GetFacet() == prism)
        {
            return n;
        }
    }
    return 0;
}

void CAreaViewProgrammer::FillMiscPage()
{
    uint32_t prism = CBelt::kNoSlot, macro = CBelt::kNoSlot;
    bool prismFlag = false, macroFlag = false;
    SCollected scroll, rotation, index, barrel, fog, fan;
    bool lampOn = false, lampOff = false, reset = false;
    bool display = false, displayFlag = false, lad = false, ladFlag = false, standAlone = false,
         standAloneFlag = false;
    for (CPrxFixtureSub* item : Items(false))
    {
        if (item->Supports(utPrism))
        {
            prism = item->GetAttribute(utPrism).GetUnsigned();
            prismFlag = true;
        }
        scroll.Take(item, utPrismScroll);
        rotation.Take(item, utPrismRotation);
        index.Take(item, utPrismIndex);
        barrel.Take(item, utBarrel);
        // Lamp on, lamp off and reset are enabled if any selected fixture supports them; the
        // display, LAD and stand-alone states come from the last supporting fixture.
        lampOn = lampOn || item->Supports(utLampOn);
        lampOff = lampOff || item->Supports(utLampOff);
        reset = reset || item->Supports(utReset);
        if (item->Supports(utDisplay))
        {
            display = item->GetAttribute(utDisplay).GetBool();
            displayFlag = true;
        }
        if (item->Supports(utLad))
        {
            lad = item->GetAttribute(utLad).GetBool();
            ladFlag = true;
        }
        fog.Take(item, utFog);
        fan.Take(item, utFan);
        if (item->Supports(utMacro))
        {
            macro = item->GetAttribute(utMacro).GetUnsigned();
            macroFlag = true;
        }
        if (item->Supports(utStandAlone))
        {
            standAlone = item->GetAttribute(utStandAlone).GetBool();
            standAloneFlag = true;
        }
    }
    // The prism and macro belts use the last item's personality, while the colour fix and gobo
    // pages use the first.
    const CPrxPersRef reference = PersRefOf(LastItem());
    m_prismBelt->SetEnabled(prismFlag);
    m_prismBelt->SetPersRef(reference);
    // The prism attribute holds a facet, which is turned into a slot index here; the macro
    // attribute is used as a slot index directly.
    m_prismBelt->SetSlotIndex(FindPrismSlot(prism, reference), true);
    FillFader(m_prismScrollFader, scroll.values, scroll.supported);
    FillFader(m_prismRotationFader, rotation.values, rotation.supported);
    FillFader(m_prismIndexFader, index.values, index.supported);
    FillFader(m_barrelFader, barrel.values, barrel.supported);
    FillFader(m_fogFader, fog.values, fog.supported);
    FillFader(m_fanFader, fan.values, fan.supported);
    m_lampOnButton->SetEnabled(lampOn);
    m_lampOffButton->SetEnabled(lampOff);
    m_resetButton->SetEnabled(reset);
    m_displayButton->SetEnabled(displayFlag);
    m_displayButton->SetOn(display);
    m_ladButton->SetEnabled(ladFlag);
    m_ladButton->SetOn(lad);
    m_standAloneButton->SetEnabled(standAloneFlag);
    m_standAloneButton->SetOn(standAlone);
    m_macroBelt->SetEnabled(macroFlag);
    m_macroBelt->SetPersRef(reference);
    m_macroBelt->SetSlotIndex(macro, true);
}

void CAreaViewProgrammer::FillFramePage()
{
    // Nine lists: the eight blade values in fader order, then rotation at index 8.
    std::vector<float> lists[9];
    bool supported = false;
    for (CPrxFixtureSub* item : Items(false))
    {
        if (!item->Supports(utFrame))
        {
            continue;
        }
        const CFrame frame = item->GetAttribute(utFrame).GetFrame();
        const float parts[9] = {frame.GetBlade1A(), frame.GetBlade1B(), frame.GetBlade2A(),
                                frame.GetBlade2B(), frame.GetBlade3A(), frame.GetBlade3B(),
                                frame.GetBlade4A(), frame.GetBlade4B(), frame.GetRotation()};
        for (int n = 0; n < 9; ++n)
        {
            lists[n].push_back(parts[n]);
        }
        supported = true;
    }
    // All nine frame faders share one enable flag; they go through ShowFaderValues, so held faders
    // are respected.
    for (int n = 0; n < 8; ++n)
    {
        m_frameFaders[n]->SetEnabled(supported);
        ShowFaderValues(m_frameFaders[n], lists[n]);
    }
    m_frameRotationFader->SetEnabled(supported);
    ShowFaderValues(m_frameRotationFader, lists[8]);
}

// ---- Refresh ----

CRgba CAreaViewProgrammer::Mark(bool held) const
{
    // The held mark is m_activeColour, which the constructor sets to red.
    return held ? m_activeColour : GetForegroundColour();
}

void CAreaViewProgrammer::MarkFader(CSoftFader* fader, bool held)
{
    fader->SetValueColour(Mark(held));
}

void CAreaViewProgrammer::MarkArea(CArea* area, bool held)
{
    area->SetForegroundColour(Mark(held));
}

void CAreaViewProgrammer::ShowOnPage(CArea* area, uint32_t page)
{
    area->SetVisible(GetPage() == page);
}

// Sets marks and visibility only; values come from RebuildPageContents. allPages must be true
// whenever another page's controls may still be visible, because each page method is what hides
// them.
void CAreaViewProgrammer::Refresh(bool allPages)
{
    const std::vector<CPrxFixtureSub*> items =
        m_selection ? m_selection->GetFixtureSubs() : std::vector<CPrxFixtureSub*>();
    bool pageHeld[kPageCount] = {};
    for (uint32_t page = 0; page < kPageCount; ++page)
    {
        // A page button is marked when the programmer holds any type from that page's set for the
        // selected fixtures.
        pageHeld[page] =
            m_programmer && m_programmer->HasAnyAttribute(m_pageTypes[SetIndexOfPage(page)], items);
    }
    const bool clearLed = m_programmer && m_programmer->GetLedClear();
    UpdatePageButtons();
    for (uint32_t page = 0; page < kPageCount; ++page)
    {
        MarkArea(m_pageButtons[page], pageHeld[page]);
    }
    MarkArea(m_clearButton, clearLed);
    const uint32_t current = GetPage();
    // Each page method calls ShowOnPage, so running one for a page that is not current hides its
    // controls.
    if (allPages || current == 0)
    {
        RefreshBeamPage();
    }
    if (allPages || current == 1)
    {
        RefreshPositionPage();
    }
    if (allPages || current == 2)
    {
        RefreshColourMixPage();
    }
    if (allPages || current == 3)
    {
        RefreshColourFixPage();
    }
    if (allPages || current == 4)
    {
        RefreshGoboPage();
    }
    if (allPages || current == 5)
    {
        RefreshCustomPage();
    }
    if (allPages || current == 6)
    {
        RefreshMiscPage();
    }
    if (allPages || current == 7)
    {
        RefreshFramePage();
    }
}

void CAreaViewProgrammer::RefreshBeamPage()
{
    // Each page method computes HeldTypes anew, so Refresh(true) walks the streams eight times.
    const std::bitset<64> held = HeldTypes();
    const uint32_t page = 0;
    ShowOnPage(m_dimmerFader, page);
    MarkFader(m_dimmerFader, held[utDimmer]);
    ShowOnPage(m_shutterButton, page);
    MarkArea(m_shutterButton, held[utShutter]);
    const std::pair<CSoftFader*, uint32_t> faders[] = {{m_irisFader, utIris},
                                                       {m_focusFader, utFocus},
                                                       {m_zoomFader, utZoom},
                                                       {m_frostFader, utFrost},
                                                       {m_strobeLinearFader, utStrobeLinear},
                                                       {m_strobePulseFader, utStrobePulse},
                                                       {m_strobeRandomFader, utStrobeRandom}};
    for (const auto& entry : faders)
    {
        ShowOnPage(entry.first, page);
        MarkFader(entry.first, held[entry.second]);
    }
    ShowOnPage(m_intensityFxButton, page);
    // The icon is forced visible here; the next FillBeamPage sets it again from the FX algorithm.
    m_intensityFxButton->SetIconVisible(true);
    MarkArea(m_intensityFxButton, held[utIntensityFx]);
    ShowOnPage(m_irisFxButton, page);
    m_irisFxButton->SetIconVisible(true);
    MarkArea(m_irisFxButton, held[utIrisFx]);
}

void CAreaViewProgrammer::RefreshPositionPage()
{
    const std::bitset<64> held = HeldTypes();
    const uint32_t page = 1;
    ShowOnPage(m_positionPad, page);
    // The pad shows a held position through SetActive rather than through a colour.
    m_positionPad->SetActive(held[utPosition]);
    m_positionPad->SetFine(m_programmer && m_programmer->GetFlag367());
    ShowOnPage(m_speedFader, page);
    MarkFader(m_speedFader, held[utSpeed]);
    ShowOnPage(m_homeButton, page);
    ShowOnPage(m_flipButton, page);
    ShowOnPage(m_shapeFxButton, page);
    m_shapeFxButton->SetIconVisible(true);
    MarkArea(m_shapeFxButton, held[utShape]);
    ShowOnPage(m_fanningButton, page);
    ShowOnPage(m_fineButton, page);
    m_fineButton->SetOn(m_programmer && m_programmer->GetFlag367());
}

void CAreaViewProgrammer::RefreshColourMixPage()
{
    const std::bitset<64> held = HeldTypes();
    const uint32_t page = 2;
    for (size_t n = 0; n < m_mixFaders.size(); ++n)
    {
        ShowOnPage(m_mixFaders[n], page);
        // The first seven faders follow utColourRgb and the last three utColourCmy. A held fader
        // shows its own channel colour instead of m_activeColour.
        const bool isHeld = n < 7 ? held[utColourRgb] : held[utColourCmy];
        m_mixFaders[n]->SetValueColour(isHeld ? m_mixColours[n] : GetForegroundColour());
    }
    ShowOnPage(m_colourMixFxButton, page);
    ShowOnPage(m_pickerButton, page);
}

void CAreaViewProgrammer::RefreshColourFixPage()
{
    const std::bitset<64> held = HeldTypes();
    const uint32_t page = 3;
    // The belts show the first item's personality, so only its own
    // programmer values mark them.
    const CPrxProgrammerStream* first = m_programmer ? m_programmer->FindStream(FirstItem()) : nullptr;
    for (uint32_t n = 0; n < 3; ++n)
    {
        ShowOnPage(m_colourBelts[n], page);
        // A belt is active only when the first item's own stream holds a change for that colour
        // wheel.
        m_colourBelts[n]->SetActive(first && first->IndexOfAttribute(utColour1 + n) != -1);
    }
    for (uint32_t n = 0; n < 3; ++n)
    {
        ShowOnPage(m_colourScrollFaders[n], page);
        MarkFader(m_colourScrollFaders[n], held[utColour1Scroll + n]);
        ShowOnPage(m_colourRandomFaders[n], page);
        MarkFader(m_colourRandomFaders[n], held[utColour1Random + n]);
    }
    ShowOnPage(m_ctcFader, page);
    MarkFader(m_ctcFader, held[utCtc]);
}

void CAreaViewProgrammer::RefreshGoboPage()
{
    const std::bitset<64> held = HeldTypes();
    const uint32_t page = 4;
    for (uint32_t n = 0; n < 3; ++n)
    {
        // Gobo belts are marked both by colour and as active.
        const bool isHeld = held[utGobo1 + 2 * n];
        ShowOnPage(m_goboBelts[n], page);
        MarkArea(m_goboBelts[n], isHeld);
        m_goboBelts[n]->SetActive(isHeld);
    }
    const std::pair<CSoftFader*, uint32_t> faders[] = {{m_goboScrollFader, utGoboScroll},
                                                       {m_goboRotationFaders[0], utGobo1Rotation},
                                                       {m_goboRotationFaders[1], utGobo2Rotation},
                                                       {m_goboRotationFaders[2], utGobo3Rotation},
                                                       {m_goboIndexFader, utGoboIndex},
                                                       {m_goboShakeFader, utGoboShake}};
    for (const auto& entry : faders)
    {
        ShowOnPage(entry.first, page);
        MarkFader(entry.first, held[entry.second]);
    }
}

void CAreaViewProgrammer::RefreshCustomPage()
{
    const std::bitset<64> held = HeldTypes();
    for (uint32_t n = 0; n < 8; ++n)
    {
        ShowOnPage(m_customFaders[n], 5);
        MarkFader(m_customFaders[n], held[utCustom1 + n]);
    }
}

void CAreaViewProgrammer::RefreshMiscPage()
{
    const std::bitset<64> held = HeldTypes();
    const uint32_t page = 6;
    const std::pair<CSoftFader*, uint32_t> leading[] = {{m_fogFader, utFog}, {m_fanFader, utFan}};
    for (const auto& entry : leading)
    {
        ShowOnPage(entry.first, page);
        MarkFader(entry.first, held[entry.second]);
    }
    const std::pair<CViewButton*, uint32_t> buttons[] = {
        {m_lampOnButton, utLampOn},   {m_lampOffButton, utLampOff}, {m_resetButton, utReset},
        {m_displayButton, utDisplay}, {m_ladButton, utLad},         {m_standAloneButton, utStandAlone}};
    for (const auto& entry : buttons)
    {
        ShowOnPage(entry.first, page);
        MarkArea(entry.first, held[entry.second]);
    }
    const std::pair<CBelt*, uint32_t> belts[] = {{m_macroBelt, utMacro}, {m_prismBelt, utPrism}};
    for (const auto& entry : belts)
    {
        ShowOnPage(entry.first, page);
        MarkArea(entry.first, held[entry.second]);
        entry.first->SetActive(held[entry.second]);
    }
    const std::pair<CSoftFader*, uint32_t> trailing[] = {{m_prismScrollFader, utPrismScroll},
                                                         {m_prismRotationFader, utPrismRotation},
                                                         {m_prismIndexFader, utPrismIndex},
                                                         {m_barrelFader, utBarrel}};
    for (const auto& entry : trailing)
    {
        ShowOnPage(entry.first, page);
        MarkFader(entry.first, held[entry.second]);
    }
}

void CAreaViewProgrammer::RefreshFramePage()
{
    const bool held = HeldTypes()[utFrame];
    for (CSoftFader* fader : m_frameFaders)
    {
        ShowOnPage(fader, 7);
        MarkFader(fader, held);
    }
    ShowOnPage(m_frameRotationFader, 7);
    MarkFader(m_frameRotationFader, held);
}

// ---- Layout ----

void CAreaViewProgrammer::Layout()
{
    // At or below kMinimumHeight nothing moves and m_layouts is not counted.
    if (GetHeight() <= kMinimumHeight)
    {
        return;
    }
    ++m_layouts;
    std::vector<CArea*> selector(m_pageButtons.begin(), m_pageButtons.end());
    selector.push_back(m_clearButton);
    // The selector column is kSelectorWidth wide at the left, holding the page buttons and then
    // Clear, with no gap.
    ArrangeEvenly(selector, Box(0, 0, kSelectorWidth, GetHeight()), 0, false);
    // The page area starts kSelectorGap past the first page button's right edge and is clamped to
    // zero width.
    const int32_t x = m_pageButtons[0]->GetX() + m_pageButtons[0]->GetWidth() + kSelectorGap;
    const CRect page = Box(x, 0, std::max(0, GetWidth() - x), GetHeight());
    switch (GetPage())
    {
    case 0:
        LayoutBeamPage(page);
        break;
    case 1:
        LayoutPositionPage(page);
        break;
    case 2:
        LayoutColourMixPage(page);
        break;
    case 3:
        LayoutColourFixPage(page);
        break;
    case 4:
        LayoutGoboPage(page);
        break;
    case 5:
        LayoutCustomPage(page);
        break;
    case 6:
        LayoutMiscPage(page);
        break;
    case 7:
        LayoutFramePage(page);
        break;
    default:
        break;
    }
}

namespace
{
int32_t Right(const CArea* area)
{
    return area->GetX() + area->GetWidth();
}

int32_t Bottom(const CArea* area)
{
    return area->GetY() + area->GetHeight();
}

// The area's own rectangle in its parent.
CRect RectOf(const CArea* area)
{
    return Box(area->GetX(), area->GetY(), area->GetWidth(), area->GetHeight());
}

// Fits an FX button as a square over the top of its fader's column and
// shortens the fader below it.
void PutFxOver(CArea* button, CArea* fader, const CRect& page, int32_t gap)
{
    // For a fader at y 0 that is 40 wide, with gap 4 and the page bottom at 300: the button is 40
    // by 40 at the fader's top, and the fader starts at y 44 with height 256.
    button->SetRect(Box(fader->GetX(), fader->GetY(), fader->GetWidth(), fader->GetWidth()));
    const int32_t top = Bottom(button) + gap;
    fader->SetRect(
        Box(fader->GetX(), top, fader->GetWidth(), std::max(0, page.GetY() + page.GetHeight() - top)));
}
} // namespace

void CAreaViewProgrammer::LayoutBeamPage(const CRect& page)
{
    // The 4-pixel gap applies only on pages at least kWideGapWidth wide; narrower pages pack their
    // columns edge to edge.
    const int32_t gap = page.GetWidth() >= kWideGapWidth ? kGap : 0;
    ArrangeEvenly({m_dimmerFader, m_irisFader, m_focusFader, m_zoomFader, m_frostFader, m_strobeLinearFader,
                   m_strobePulseFader, m_strobeRandomFader},
                  page, static_cast<uint32_t>(gap), true);
    // The shutter spans the three strobe columns along their bottom, kButtonRowHeight high, and
    // the strobe faders end one gap above it.
    const int32_t shutterX = m_strobeLinearFader->GetX();
    m_shutterButton->SetRect(Box(shutterX, Bottom(m_strobeRandomFader) - kButtonRowHeight,
                                 Right(m_strobeRandomFader) - shutterX, kButtonRowHeight));
    const int32_t strobeHeight = std::max(0, m_shutterButton->GetY() - m_strobeLinearFader->GetY() - gap);
    for (CSoftFader* fader : {m_strobeLinearFader, m_strobePulseFader, m_strobeRandomFader})
    {
        fader->SetHeight(strobeHeight);
    }
    // The FX buttons are placed after ArrangeEvenly so they sit on the arranged dimmer and iris
    // columns.
    PutFxOver(m_intensityFxButton, m_dimmerFader, page, gap);
    PutFxOver(m_irisFxButton, m_irisFader, page, gap);
}

void CAreaViewProgrammer::LayoutPositionPage(const CRect& page)
{
    const int32_t right = page.GetX() + page.GetWidth();
    // Five buttons stack in a column kPositionColumnWidth wide at the page's right edge.
    ArrangeEvenly({m_homeButton, m_flipButton, m_shapeFxButton, m_fanningButton, m_fineButton},
                  Box(right - kPositionColumnWidth, page.GetY(), kPositionColumnWidth, page.GetHeight()),
                  kGap, false);
    // The speed fader takes the frost fader's width as last laid out and sits just left of the
    // button column.
    const int32_t width = m_frostFader->GetWidth();
    m_speedFader->SetRect(Box(m_homeButton->GetX() - width, page.GetY(), width, page.GetHeight()));
    // The pad fills the rest, from the page's left edge to the speed fader, clamped at zero width.
    m_positionPad->SetRect(
        Box(page.GetX(), page.GetY(), std::max(0, m_speedFader->GetX() - page.GetX()), page.GetHeight()));
}

void CAreaViewProgrammer::LayoutColourMixPage(const CRect& page)
{
    const int32_t gap = page.GetWidth() >= kWideGapWidth ? kGap : 0;
    ArrangeEvenly(std::vector<CArea*>(m_mixFaders.begin(), m_mixFaders.end()), page,
                  static_cast<uint32_t>(gap), true);
    CSoftFader* red = m_mixFaders[0];
    // Picker and FX each take half of the span of the first seven columns, less one gap. With red
    // at 0, the seventh fader ending at 300 and gap 4, each is 148 wide and FX starts at 152.
    const int32_t width = std::max(0, (Right(m_mixFaders[6]) - gap - red->GetX()) / 2);
    m_pickerButton->SetRect(
        Box(red->GetX(), Bottom(m_mixFaders[5]) - kButtonRowHeight, width, kButtonRowHeight));
    m_colourMixFxButton->SetRect(
        Box(Right(m_pickerButton) + gap, m_pickerButton->GetY(), width, kButtonRowHeight));
    // Only the first seven faders are shortened above the buttons; the CMY faders keep the full
    // height.
    const int32_t height = std::max(0, m_pickerButton->GetY() - red->GetY() - gap);
    for (int n = 0; n < 7; ++n)
    {
        m_mixFaders[n]->SetHeight(height);
    }
}

void CAreaViewProgrammer::LayoutColourFixPage(const CRect& page)
{
    // Eight columns. The second and third scroll columns are then split between their scroll and
    // random faders, while the first random fader has a column of its own.
    ArrangeEvenly({m_colourBelts[0], m_colourScrollFaders[0], m_colourRandomFaders[0], m_colourBelts[1],
                   m_colourScrollFaders[1], m_colourBelts[2], m_colourScrollFaders[2], m_ctcFader},
                  page, kGap, true);
    for (int n = 1; n < 3; ++n)
    {
        ArrangeEvenly({m_colourScrollFaders[n], m_colourRandomFaders[n]}, RectOf(m_colourScrollFaders[n]),
                      kGap, false);
    }
}

void CAreaViewProgrammer::LayoutGoboPage(const CRect& page)
{
    ArrangeEvenly({m_goboBelts[0], m_goboScrollFader, m_goboRotationFaders[0], m_goboIndexFader,
                   m_goboBelts[1], m_goboRotationFaders[1], m_goboBelts[2], m_goboRotationFaders[2]},
                  page, kGap, true);
    // The gobo scroll column is shared with the shake fader.
    ArrangeEvenly({m_goboScrollFader, m_goboShakeFader}, RectOf(m_goboScrollFader), kGap, false);
}

void CAreaViewProgrammer::LayoutCustomPage(const CRect& page)
{
    ArrangeEvenly(std::vector<CArea*>(m_customFaders.begin(), m_customFaders.end()), page, kGap, true);
}

void CAreaViewProgrammer::LayoutMiscPage(const CRect& page)
{
    ArrangeEvenly({m_prismBelt, m_prismScrollFader, m_prismRotationFader, m_prismIndexFader, m_macroBelt,
                   m_barrelFader, m_fogFader, m_lampOnButton, nullptr},
                  page, kGap, true);
    // The lamp-on cell is widened to the page's right edge, and that rectangle is then split among
    // the six misc buttons. The fog column is shared with fan.
    m_lampOnButton->SetWidth(std::max(0, page.GetX() + page.GetWidth() - m_lampOnButton->GetX()));
    ArrangeEvenly(
        {m_lampOnButton, m_lampOffButton, m_resetButton, m_standAloneButton, m_displayButton, m_ladButton},
        RectOf(m_lampOnButton), kGap, false);
    ArrangeEvenly({m_fogFader, m_fanFader}, RectOf(m_fogFader), kGap, false);
}

void CAreaViewProgrammer::LayoutFramePage(const CRect& page)
{
    std::vector<CArea*> row(m_frameFaders.begin(), m_frameFaders.end());
    row.push_back(m_frameRotationFader);
    ArrangeEvenly(row, page, kGap, true);
}

// ---- Input ----

void CAreaViewProgrammer::OnControlChanged(CArea* sender)
{
    // Every input needs a programmer and a selection; without them the event is dropped.
    if (!m_programmer || !m_selection || !sender)
    {
        return;
    }
    for (uint32_t page = 0; page < kPageCount; ++page)
    {
        if (sender == m_pageButtons[page])
        {
            // The new page button lights at once from the programmer's page.
            m_programmer->SetPage(page);
            UpdatePageButtons();
            return;
        }
    }
    // A fader only queues here; FlushFaders sends its value at the next tick.
    if (CSoftFader* fader = dynamic_cast<CSoftFader*>(sender))
    {
        // A drag moves a fader many times within one interface tick; the
        // tick sends its last value, one batch per tick.
        if (std::find(m_pendingFaders.begin(), m_pendingFaders.end(), fader) == m_pendingFaders.end())
        {
            m_pendingFaders.push_back(fader);
        }
        // Every move restarts the hold, so the fader keeps this value until the mirror confirms it
        // or kHoldSeconds after the last move.
        SHeldFader& held = m_heldFaders[fader];
        held.value = fader->GetValue();
        held.seconds = 0.0f;
        return;
    }
    if (sender == m_homeButton)
    {
        // Home sends one coordinate (0, 0) for the whole selection.
        m_programmer->SetValue(utPosition, CValue(CCoordinate(0.0f, 0.0f)));
        return;
    }
    const std::pair<CViewButton*, uint32_t> triggers[] = {
        {m_lampOnButton, utLampOn}, {m_lampOffButton, utLampOff}, {m_resetButton, utReset}};
    for (const auto& entry : triggers)
    {
        if (sender == entry.first)
        {
            // Trigger buttons always send true; the toggles below send the button's on-state
            // instead.
            m_programmer->SetValue(entry.second, CValue(true));
            return;
        }
    }
    const std::pair<CViewButton*, uint32_t> toggles[] = {
        {m_displayButton, utDisplay}, {m_ladButton, utLad}, {m_standAloneButton, utStandAlone}};
    for (const auto& entry : toggles)
    {
        if (sender == entry.first)
        {
            m_programmer->SetValue(entry.second, CValue(entry.first->IsOn()));
            return;
        }
    }
    if (sender == m_macroBelt)
    {
        m_programmer->SetValue(utMacro, CValue(m_macroBelt->GetSlotIndex()));
        return;
    }
    if (sender == m_shutterButton)
    {
        SendShutter();
        return;
    }
    for (uint32_t n = 0; n < 3; ++n)
    {
        if (sender == m_colourBelts[n])
        {
            SendColourBelt(m_colourBelts[n], static_cast<UnitType>(utColour1 + n));
            return;
        }
        if (sender == m_goboBelts[n])
        {
            SendGoboBelt(m_goboBelts[n], n, static_cast<UnitType>(utGobo1 + 2 * n));
            return;
        }
    }
    if (sender == m_prismBelt)
    {
        // The prism belt goes through SendColourBelt, so its value is the slot value on the wheel
        // found for utPrism.
        SendColourBelt(m_prismBelt, utPrism);
        return;
    }
    if (sender == m_positionPad)
    {
        SendPositions();
        return;
    }
    if (sender == m_flipButton)
    {
        m_programmer->Flip();
        return;
    }
    if (sender == m_fineButton)
    {
        m_programmer->SetFlag367(m_fineButton->IsOn());
        return;
    }
    if (sender == m_intensityFxButton)
    {
        OpenIntensityFxDialog();
        return;
    }
    if (sender == m_irisFxButton)
    {
        OpenIrisFxDialog();
        return;
    }
    if (sender == m_colourMixFxButton)
    {
        OpenColourMixFxDialog();
        return;
    }
    if (sender == m_shapeFxButton)
    {
        OpenShapeFxDialog();
        return;
    }
    if (sender == m_pickerButton)
    {
        OpenColourPicker();
        return;
    }
    if (sender == m_fanningButton)
    {
        OpenFanning();
        return;
    }
    // Dialog change callbacks send values live while the dialog is open; OnModalClosed sends the
    // final values once more.
    if (m_shapeFxDialog && sender == m_shapeFxDialog)
    {
        m_programmer->SetValues(utShape, m_shapeFxDialog->GetValues());
        return;
    }
    if (m_beamFxDialog && sender == m_beamFxDialog)
    {
        m_programmer->SetValues(m_beamFxDialog->GetUnitType(), m_beamFxDialog->GetValues());
        return;
    }
    if (m_colourMixFxDialog && sender == m_colourMixFxDialog)
    {
        m_programmer->SetValues(utColourMixFx, m_colourMixFxDialog->GetValues());
        return;
    }
    if (m_colourDialog && sender == m_colourDialog)
    {
        // The picker sends the same colour as both the RGB-family and the CMY attribute.
        const CColour16 colour = m_colourDialog->GetColour();
        m_programmer->SetValue(utColourRgb, CValue(colour));
        m_programmer->SetValue(utColourCmy, CValue(colour));
    }
}

bool CAreaViewProgrammer::IsFaderHeld(const CSoftFader* fader) const
{
    // const_cast is needed only because the map is keyed by non-const pointers.
    return m_heldFaders.count(const_cast<CSoftFader*>(fader)) != 0;
}

// The values may be left unshown while the fader is held (see ShowFaderValues); the enable flag is
// set either way.
void CAreaViewProgrammer::FillFader(CSoftFader* fader, std::vector<float>& values, bool supported)
{
    ShowFaderValues(fader, values);
    fader->SetEnabled(supported);
}

void CAreaViewProgrammer::ShowFaderValues(CSoftFader* fader, std::vector<float>& values)
{
    auto held = m_heldFaders.find(fader);
    if (held != m_heldFaders.end())
    {
        // Confirmed when every selected fixture shows the operator's value
        // (within what the engine's storage rounds away); until then the
        // mirror still answers an earlier step.
        const float wanted = held->second.value;
        const bool confirmed =
            std::all_of(values.begin(), values.end(),
                        [fader, wanted](float value)
                        {
                            // NaN counts as the fader's minimum and other values are clamped to
                            // its range before comparing, so 1.3 on a fader whose maximum is 1
                            // compares as 1.
                            const float shown =
                                std::isnan(value)
                                    ? fader->GetMinimum()
                                    : std::min(std::max(value, fader->GetMinimum()), fader->GetMaximum());
                            return std::fabs(shown - wanted) <= kConfirmTolerance;
                        });
        // While unconfirmed, the fader keeps the operator's value and the hold stays; an empty
        // list ends the hold at once.
        if (!confirmed && !values.empty())
        {
            return;
        }
        m_heldFaders.erase(held);
    }
    fader->SetValues(values);
}

void CAreaViewProgrammer::FlushFaders()
{
    std::vector<CSoftFader*> pending;
    // The swap empties the queue before the checks, so queued moves are dropped when the
    // programmer or selection is missing.
    pending.swap(m_pendingFaders);
    if (!m_programmer || !m_selection)
    {
        return;
    }
    for (CSoftFader* fader : pending)
    {
        SendFader(fader);
    }
}

void CAreaViewProgrammer::SendFader(CSoftFader* sender)
{
    // Faders that send one float for one unit type; faders missing from this table go to the
    // custom, colour or frame senders below.
    const std::pair<CSoftFader*, uint32_t> singles[] = {
        {m_dimmerFader, utDimmer},
        {m_irisFader, utIris},
        {m_focusFader, utFocus},
        {m_zoomFader, utZoom},
        {m_frostFader, utFrost},
        {m_strobeLinearFader, utStrobeLinear},
        {m_strobePulseFader, utStrobePulse},
        {m_strobeRandomFader, utStrobeRandom},
        {m_speedFader, utSpeed},
        {m_colourScrollFaders[0], utColour1Scroll},
        {m_colourScrollFaders[1], utColour2Scroll},
        {m_colourScrollFaders[2], utColour3Scroll},
        {m_colourRandomFaders[0], utColour1Random},
        {m_colourRandomFaders[1], utColour2Random},
        {m_colourRandomFaders[2], utColour3Random},
        {m_ctcFader, utCtc},
        {m_goboScrollFader, utGoboScroll},
        {m_goboRotationFaders[0], utGobo1Rotation},
        {m_goboRotationFaders[1], utGobo2Rotation},
        {m_goboRotationFaders[2], utGobo3Rotation},
        {m_goboIndexFader, utGoboIndex},
        {m_goboShakeFader, utGoboShake},
        {m_prismScrollFader, utPrismScroll},
        {m_prismRotationFader, utPrismRotation},
        {m_prismIndexFader, utPrismIndex},
        {m_barrelFader, utBarrel},
        {m_fogFader, utFog},
        {m_fanFader, utFan},
    };
    for (const auto& entry : singles)
    {
        if (sender == entry.first)
        {
            m_programmer->SetValue(entry.second, CValue(entry.first->GetValue()));
            return;
        }
    }
    for (uint32_t n = 0; n < m_customFaders.size(); ++n)
    {
        if (sender == m_customFaders[n])
        {
            m_programmer->SetValue(utCustom1 + n, CValue(m_customFaders[n]->GetValue()));
            return;
        }
    }
    for (uint32_t n = 0; n < 7; ++n)
    {
        if (sender == m_mixFaders[n])
        {
            // Any of the first seven faders sends the whole RGB-family colour, built from all
            // seven faders' current values.
            SendMixColour();
            return;
        }
    }
    for (uint32_t n = 7; n < m_mixFaders.size(); ++n)
    {
        if (sender == m_mixFaders[n])
        {
            SendCmyColour();
            return;
        }
    }
    // Any blade fader or the rotation fader sends the whole frame, built from all nine faders.
    if (sender == m_frameRotationFader ||
        std::find(m_frameFaders.begin(), m_frameFaders.end(), sender) != m_frameFaders.end())
    {
        SendFrame();
        return;
    }
}

void CAreaViewProgrammer::SendMixColour()
{
    CColour16 colour;
    colour.SetRed(m_mixFaders[0]->GetValue());
    colour.SetGreen(m_mixFaders[1]->GetValue());
    colour.SetBlue(m_mixFaders[2]->GetValue());
    colour.SetColdWhite(m_mixFaders[3]->GetValue());
    colour.SetWarmWhite(m_mixFaders[4]->GetValue());
    colour.SetAmber(m_mixFaders[5]->GetValue());
    colour.SetUv(m_mixFaders[6]->GetValue());
    m_programmer->SetValue(utColourRgb, CValue(colour));
}

void CAreaViewProgrammer::SendCmyColour()
{
    CColour16 colour;
    colour.SetCyan(m_mixFaders[7]->GetValue());
    colour.SetMagenta(m_mixFaders[8]->GetValue());
    colour.SetYellow(m_mixFaders[9]->GetValue());
    m_programmer->SetValue(utColourCmy, CValue(colour));
}

void CAreaViewProgrammer::SendFrame()
{
    CFrame frame;
    frame.SetBlade1A(m_frameFaders[0]->GetValue());
    frame.SetBlade1B(m_frameFaders[1]->GetValue());
    frame.SetBlade2A(m_frameFaders[2]->GetValue());
    frame.SetBlade2B(m_frameFaders[3]->GetValue());
    frame.SetBlade3A(m_frameFaders[4]->GetValue());
    frame.SetBlade3B(m_frameFaders[5]->GetValue());
    frame.SetBlade4A(m_frameFaders[6]->GetValue());
    frame.SetBlade4B(m_frameFaders[7]->GetValue());
    frame.SetRotation(m_frameRotationFader->GetValue());
    m_programmer->SetValue(utFrame, CValue(frame));
}

void CAreaViewProgrammer::SendShutter()
{
    // Sends the opposite of the first supporting fixture's shutter. If no fixture supports the
    // shutter, the button's own on-state is sent.
    bool state = m_shutterButton->IsOn();
    for (CPrxFixtureSub* item : Items(false))
    {
        if (item->Supports(utShutter))
        {
            state = !item->GetAttribute(utShutter).GetBool();
            break;
        }
    }
    m_programmer->SetValue(utShutter, CValue(state));
}

void CAreaViewProgrammer::SendColourBelt(CBelt* belt, UnitType type)
{
    // The value is vtUnknown when the belt's personality has no wheel or no slot at this index for
    // the type.
    const uint32_t index = belt->GetSlotIndex();
    const CPrxPersRef reference = belt->GetPersRef();
    CValue value(vtUnknown);
    if (const CPrxPersWheel* wheel = reference.FindWheel(type))
    {
        if (const CPrxPersSlot* slot = wheel->GetSlot(index))
        {
            value = slot->GetValue();
        }
    }
    m_programmer->SetValue(type, value);
}

// Builds one value per selection place: fixtures with the belt's personality get the slot index,
// other fixtures get the gobo's id when the slot has a gobo, and unresolved or gobo-less places
// get vtUnknown.
void CAreaViewProgrammer::SendGoboBelt(CBelt* belt, uint32_t wheelNumber, UnitType type)
{
    const uint32_t index = belt->GetSlotIndex();
    const CPrxPersRef reference = belt->GetPersRef();
    const CPrxGobo* gobo = nullptr;
    if (const CPrxPersWheel* wheel = reference.GetWheel(ucGobo, wheelNumber))
    {
        if (const CPrxPersSlot* slot = wheel->GetSlot(index))
        {
            gobo = slot->GetGobo();
        }
    }
    std::vector<CValue> values;
    for (CPrxFixtureSub* item : Items(true))
    {
        if (item && item->PeekPersRef().Equals(reference))
        {
            values.push_back(CValue(index));
        }
        else if (item && gobo)
        {
            values.push_back(CValue(gobo->GetId()));
        }
        else
        {
            // Holds the fixture's place: the engine leaves it as it is.
            values.push_back(CValue(vtUnknown));
        }
    }
    m_programmer->SetValues(type, values);
}

void CAreaViewProgrammer::SendPositions()
{
    // Entries that are not coordinates pass through unchanged; coordinates are clamped by Finite,
    // so (1.2, NaN) becomes (1, 0).
    std::vector<CValue> values = m_positionPad->GetValues();
    for (CValue& value : values)
    {
        if (value.GetType() == vtCoordinate)
        {
            const CCoordinate coordinate = value.GetCoordinate();
            value = CValue(CCoordinate(Finite(coordinate.GetX()), Finite(coordinate.GetY())));
        }
    }
    m_programmer->SetValues(utPosition, values);
}

void CAreaViewProgrammer::OpenIntensityFxDialog()
{
    // Intensity and iris FX share m_beamFxDialog; the dialog carries its own unit type for the
    // values it sends.
    OpenFxDialog(utIntensityFx, m_beamFxDialog);
}

void CAreaViewProgrammer::OpenIrisFxDialog()
{
    OpenFxDialog(utIrisFx, m_beamFxDialog);
}

void CAreaViewProgrammer::OpenColourMixFxDialog()
{
    OpenFxDialog(utColourMixFx, m_colourMixFxDialog);
}

void CAreaViewProgrammer::OpenShapeFxDialog()
{
    OpenFxDialog(utShape, m_shapeFxDialog);
}

void CAreaViewProgrammer::OpenFxDialog(UnitType type, CDialogFx*& member)
{
    if (!m_programmer || !m_selection)
    {
        return;
    }
    // With the delete LED on, the FX button removes the attribute and leaves delete mode instead
    // of opening a dialog.
    if (m_programmer->GetLedDelete())
    {
        m_programmer->RemoveAttribute(type);
        m_programmer->SetDeleteMode(false);
        return;
    }
    std::vector<CValue> values;
    for (CPrxFixtureSub* item : Items(true))
    {
        if (!item)
        {
            values.push_back(CValue(vtUnknown));
            continue;
        }
        const CPrxProgrammerStream* stream = m_programmer->FindStream(item);
        const int index = stream ? stream->IndexOfAttribute(type) : -1;
        const CPrxProgrammerChange* change =
            index < 0 ? nullptr : stream->GetChange(static_cast<uint32_t>(index));
        // Each place starts from the programmer's change when one exists, otherwise from the
        // fixture's attribute; unresolved places get vtUnknown.
        values.push_back(change ? change->GetValue() : item->GetAttribute(type));
    }
    // The member keeps the dialog so the change callback and OnModalClosed can recognise it.
    member = new CDialogFx(this, m_root, type, values);
    member->SetChangeCallback(this, &CAreaViewProgrammer::ControlCallback);
    ShowModal(member, true);
}

void CAreaViewProgrammer::OpenColourPicker()
{
    // An empty selection starts the picker from a default CColour16.
    CColour16 start;
    if (CPrxFixtureSub* first = FirstItem())
    {
        start = first->GetAttribute(utColourRgb).GetColourAt(0);
    }
    m_colourDialog = new CDialogProgrammerColour(this, m_root);
    m_colourDialog->SetColour(start);
    m_colourDialog->SetChangeCallback(this, &CAreaViewProgrammer::ControlCallback);
    ShowModal(m_colourDialog, true);
}

void CAreaViewProgrammer::OpenFanning()
{
    // The fan dialog is not kept, so OnModalClosed ignores its closing.
    ShowModal(new CDialogProgrammerFan(this, m_root), true);
}

void CAreaViewProgrammer::OnModalClosed(CArea* dialog, int result)
{
    if (!dialog)
    {
        return;
    }
    // The colour is sent only on result 1, while the FX dialogs send their values on any result;
    // the member is cleared in every case.
    if (m_colourDialog && dialog == m_colourDialog)
    {
        if (result == 1 && m_programmer)
        {
            m_programmer->SetValue(utColourRgb, CValue(m_colourDialog->GetColour()));
            m_programmer->SetValue(utColourCmy, CValue(m_colourDialog->GetColour()));
        }
        m_colourDialog = nullptr;
    }
    else if (m_shapeFxDialog && dialog == m_shapeFxDialog)
    {
        if (m_programmer)
        {
            m_programmer->SetValues(utShape, m_shapeFxDialog->GetValues());
        }
        m_shapeFxDialog = nullptr;
    }
    else if (m_beamFxDialog && dialog == m_beamFxDialog)
    {
        if (m_programmer)
        {
            m_programmer->SetValues(m_beamFxDialog->GetUnitType(), m_beamFxDialog->GetValues());
        }
        m_beamFxDialog = nullptr;
    }
    else if (m_colourMixFxDialog && dialog == m_colourMixFxDialog)
    {
        if (m_programmer)
        {
            m_programmer->SetValues(utColourMixFx, m_colourMixFxDialog->GetValues());
        }
        m_colourMixFxDialog = nullptr;
    }
}

// ---- Clipboard ----

void CAreaViewProgrammer::OnCommand(int code, bool& consumed)
{
    // An earlier handler has already taken the command.
    if (consumed)
    {
        return;
    }
    if (!g_clipboard || !m_selection || !m_programmer)
    {
        return;
    }
    // Cut and copy take the same path: the clipboard is emptied, then filled with one cue stream
    // per selected fixture that has a programmer stream, and fixtures without one add nothing.
    if (code == ueCut || code == ueCopy)
    {
        consumed = true;
        g_clipboard->Clear();
        for (CPrxFixtureSub* item : Items(false))
        {
            if (const CPrxProgrammerStream* stream = m_programmer->FindStream(item))
            {
                CClipboardItem clip;
                clip.SetCueStream(*stream);
                g_clipboard->Append(clip);
            }
        }
    }
    else if (code == uePaste)
    {
        consumed = true;
        // Paste is consumed even when the clipboard is empty.
        if (g_clipboard->GetCount() > 0)
        {
            PasteFromClipboard();
        }
    }
}

void CAreaViewProgrammer::PasteFromClipboard()
{
    if (!g_clipboard || !m_selection || !m_programmer)
    {
        return;
    }
    const uint32_t n = g_clipboard->GetCount();
    if (n == 0)
    {
        return;
    }
    std::vector<CClipboardCueStream> payloads;
    // Clipboard items repeat over the selection, so 2 items on 5 fixtures give items 0, 1, 0, 1,
    // 0. Any item that is not a cue stream cancels the whole paste with nothing sent.
    for (uint32_t i = 0; i < m_selection->GetCount(); ++i)
    {
        const CClipboardItem item = g_clipboard->GetItem(i % n);
        if (item.GetKind() != ckCueStream)
        {
            return;
        }
        payloads.push_back(item.GetCueStream());
    }
    if (!payloads.empty())
    {
        m_programmer->PasteStreams(payloads);
    }
}
