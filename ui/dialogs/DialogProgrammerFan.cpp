/*
 * Fans the Position attribute of the selected fixtures. An axis pad gives the centre, and two
 * faders running from -1 to 1 give the half-extent in X and Y. ComputeFan spreads the fixtures
 * evenly from the centre minus that extent to the centre plus it. The constructor takes the
 * programmer, selection and options from the root, records what the programmer holds, and then
 * applies a first fan. A control change only marks an apply as pending, and OnTick sends at most
 * one batch per tick while the dialog is open. Update keeps the observed streams and changes in
 * step with the programmer and redraws the pad from it.
 */
#include "ui/dialogs/DialogProgrammerFan.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/patch/PatchObservedSets.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxProgrammerChange.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/Axis.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"

#include <algorithm>
#include <cmath>

namespace
{
const int kVertical = 0;
// Notification codes that Update compares against, alongside 0 and NOTIFY_RELEASE.
const int kListChanged = 3;
const int kStreamChanged = 15;
const int kValueChanged = 56;

// Replaces NaN and infinities with 0 so one bad widget value cannot spread into the fan
// arithmetic.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// Clamps to -1..1 after Finite: for example 1.7 gives 1, -3 gives -1 and NaN gives 0.
float ClampUnit(float value)
{
    return std::max(-1.0f, std::min(1.0f, Finite(value)));
}
} // namespace

// With a null root the widgets are still built, but there is no programmer, selection or options,
// so Apply and Restore send nothing and the pad gets an empty list.
CDialogProgrammerFan::CDialogProgrammerFan(CArea* parent, CProxyTavrik* root) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogProgrammerFan");
    if (root)
    {
        m_programmer = root->GetProgrammer();
        m_selection = root->GetSelectionFixture();
        m_options = root->GetOptions();
        // Members that end are dropped before their proxies go.
        m_streams.FollowReleases(root->GetCleaner());
        m_changes.FollowReleases(root->GetCleaner());
    }
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Fanning", true, true);
    AddChild(m_caption);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetClickCallback(this, &CDialogProgrammerFan::OnButtonClick);
    m_cancel->SetText("Cancel", true, false);
    AddChild(m_cancel);
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogProgrammerFan::OnButtonClick);
    m_ok->SetText("Ok", true, false);
    AddChild(m_ok);
    m_axis = new CAxis(this, false);
    m_axis->SetChangeCallback(this, &CDialogProgrammerFan::OnAxisChange);
    m_axis->SetCaption("", false);
    AddChild(m_axis);
    m_sizeX = new CSoftFader(this, kVertical, false);
    m_sizeY = new CSoftFader(this, kVertical, false);
    const float presets[2] = {m_options ? m_options->GetFanningScalePan() : 0.0f,
                              m_options ? m_options->GetFanningScaleTilt() : 0.0f};
    const char* const texts[2] = {"SZ X", "SZ Y"};
    CSoftFader* faders[2] = {m_sizeX, m_sizeY};
    for (int i = 0; i < 2; ++i)
    {
        faders[i]->SetCallback(this, &CDialogProgrammerFan::OnFaderChange);
        faders[i]->SetText(texts[i], false, true);
        // The minimum of -1 lets an extent go negative, which runs the fan from the other end.
        faders[i]->SetMinimum(-1.0f);
        // Stored extents are clamped, so an out-of-range or non-finite option still starts the
        // fader inside -1..1.
        faders[i]->SetValue(ClampUnit(presets[i]));
        AddChild(faders[i]);
    }
    if (m_programmer)
    {
        Observe(m_programmer);
    }
    if (m_selection)
    {
        Observe(m_selection);
    }
    Relayout();
    RebuildObservation();
    // SaveOriginal must run before Apply so m_saved holds the programmer's positions from before
    // the dialog's own first fan; in the other order Cancel would restore the fan itself.
    SaveOriginal();
    Apply();
}

CDialogProgrammerFan::~CDialogProgrammerFan()
{
    // Both sets are emptied with the dialog passed as the observer before it goes.
    m_streams.Clear(this);
    m_changes.Clear(this);
}

// Rebuilds the stream set from the programmer, then the change set, then redraws the pad; Update
// calls it when the programmer's list changes.
void CDialogProgrammerFan::RebuildObservation()
{
    if (m_programmer)
    {
        ObserveProgrammerStreams(this, &m_streams, m_programmer);
    }
    ObserveChanges();
    RefreshPad();
}

void CDialogProgrammerFan::ObserveChanges()
{
    if (m_programmer && m_selection)
    {
        ObserveSelectionProgrammerChanges(this, &m_changes, m_programmer, m_selection);
    }
}

// Builds the pad's list. A fixture with a stream adds its programmed Position change if the stream
// has one. A fixture without a stream adds its own Position attribute. A null fixture adds
// nothing.
void CDialogProgrammerFan::RefreshPad()
{
    std::vector<CValue> values;
    bool programmed = false;
    const uint32_t count = m_selection ? m_selection->GetCount() : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        CPrxFixtureSub* fixture = m_selection->GetFixtureSub(i);
        if (!fixture)
        {
            continue;
        }
        CPrxProgrammerStream* stream = m_programmer ? m_programmer->FindStream(fixture) : nullptr;
        if (stream)
        {
            const int index = stream->IndexOfAttribute(utPosition);
            CPrxProgrammerChange* change =
                index >= 0 ? stream->GetChange(static_cast<uint32_t>(index)) : nullptr;
            if (change)
            {
                values.push_back(change->GetValue());
                programmed = true;
            }
        }
        else
        {
            values.push_back(fixture->GetAttribute(utPosition));
        }
    }
    m_axis->SetEnabled(true);
    // The axis shows as active only if at least one selected fixture has a programmed Position.
    m_axis->SetActive(programmed);
    m_axis->SetValues(values);
}

void CDialogProgrammerFan::SaveOriginal()
{
    m_saved.clear();
    const uint32_t count = m_selection ? m_selection->GetCount() : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        CPrxFixtureSub* fixture = m_selection->GetFixtureSub(i);
        if (!fixture)
        {
            continue;
        }
        // A default CValue stands for a fixture with no programmed Position; only the coordinate
        // of a programmed one is kept.
        CValue saved;
        CPrxProgrammerStream* stream = m_programmer ? m_programmer->FindStream(fixture) : nullptr;
        const int index = stream ? stream->IndexOfAttribute(utPosition) : -1;
        CPrxProgrammerChange* change = index >= 0 ? stream->GetChange(static_cast<uint32_t>(index)) : nullptr;
        if (change)
        {
            saved = CValue(change->GetValue().GetCoordinate());
        }
        m_saved.push_back(saved);
    }
}

std::vector<CValue> CDialogProgrammerFan::ComputeFan() const
{
    const CCoordinate centre = m_axis->GetCentre();
    const float cx = ClampUnit(centre.GetX());
    const float cy = ClampUnit(centre.GetY());
    const uint32_t count = m_selection ? m_selection->GetCount() : 0;
    std::vector<CValue> list;
    // With zero or one fixture there is nothing to spread, so the single value is the centre
    // itself; even an empty selection gets one entry.
    if (count < 2)
    {
        list.push_back(CValue(CCoordinate(cx, cy)));
        return list;
    }
    const float sx = Finite(m_sizeX->GetValue());
    const float sy = Finite(m_sizeY->GetValue());
    float x = cx - sx;
    float y = cy - sy;
    // With 3 fixtures, centre (0.2, 0) and extents 0.5 and 0: stepX = 2 × 0.5 / 2 = 0.5, so X runs
    // -0.3, 0.2, 0.7 and Y stays 0. Here count - 1 is at least 1, so there is no division by zero.
    const float stepX = 2.0f * sx / static_cast<float>(count - 1);
    const float stepY = 2.0f * sy / static_cast<float>(count - 1);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Each point is clamped on its own, so extents reaching past the edge pile the outer
        // fixtures at -1 or 1 instead of shrinking the fan.
        list.push_back(CValue(CCoordinate(ClampUnit(x), ClampUnit(y))));
        x += stepX;
        y += stepY;
    }
    return list;
}

void CDialogProgrammerFan::Apply()
{
    if (!m_programmer)
    {
        return;
    }
    // Clearing the flag makes a pending fan go out once, not again on the next tick; m_applies
    // counts every send.
    m_applyPending = false;
    ++m_applies;
    m_programmer->SetValues(utPosition, ComputeFan());
}

void CDialogProgrammerFan::Restore()
{
    if (m_programmer)
    {
        // Sends m_saved back in selection order, one entry per fixture that was non-null at
        // opening.
        m_programmer->SetValues(utPosition, m_saved);
    }
}

void CDialogProgrammerFan::OnButtonClick(void* context, CAreaButton* button)
{
    // The context is the dialog registered in the constructor; each static callback forwards to
    // OnControl.
    static_cast<CDialogProgrammerFan*>(context)->OnControl(button);
}

void CDialogProgrammerFan::OnFaderChange(void* context, CSoftFader* fader)
{
    static_cast<CDialogProgrammerFan*>(context)->OnControl(fader);
}

void CDialogProgrammerFan::OnAxisChange(void* context, CAxis* axis)
{
    static_cast<CDialogProgrammerFan*>(context)->OnControl(axis);
}

void CDialogProgrammerFan::OnControl(CArea* area)
{
    if (area == m_cancel)
    {
        // A move not sent yet must not follow the restored positions.
        m_applyPending = false;
        Restore();
        SetResult(2);
    }
    else if (area == m_ok)
    {
        if (m_applyPending)
        {
            // Flushes a fan still waiting for the tick, so the last drag is not lost when the
            // dialog closes.
            Apply();
        }
        if (m_options)
        {
            // Extents are stored clamped so the next opening starts from a valid preset.
            m_options->SetFanningScalePan(ClampUnit(m_sizeX->GetValue()));
            m_options->SetFanningScaleTilt(ClampUnit(m_sizeY->GetValue()));
        }
        SetResult(1);
    }
    else if (area == m_axis || area == m_sizeX || area == m_sizeY)
    {
        // A drag moves many times a tick; the programmer gets the last fan
        // once per interface tick.
        m_applyPending = true;
    }
}

void CDialogProgrammerFan::OnTick(float seconds)
{
    // A result of 0 means no button has closed the dialog, so after Cancel or Ok no further fan is
    // sent.
    if (m_applyPending && GetResult() == 0)
    {
        Apply();
    }
}

void CDialogProgrammerFan::Update(CSubject* subject, int code)
{
    // Subjects are matched in the order programmer, streams, changes, selection, and each match
    // returns, so a notification is handled once.
    if (m_programmer && subject == m_programmer)
    {
        // Code 0 or a list change rebuilds every observed set; the programmer's other codes are
        // ignored.
        if (code == 0 || code == kListChanged)
        {
            RebuildObservation();
        }
        return;
    }
    for (size_t i = 0; i < m_streams.GetCount(); ++i)
    {
        CPrxProgrammerStream* stream = m_streams.Get(i);
        if (subject == stream)
        {
            if (code == 0 || code == kStreamChanged)
            {
                // A stream change can add or drop Position changes, so the change set is observed
                // again before the pad is redrawn.
                ObserveChanges();
                RefreshPad();
            }
            else if (code == NOTIFY_RELEASE)
            {
                // A released stream leaves the set so the dialog no longer refers to it.
                m_streams.Remove(stream, this);
            }
            return;
        }
    }
    for (size_t i = 0; i < m_changes.GetCount(); ++i)
    {
        CPrxProgrammerChange* change = m_changes.Get(i);
        if (subject == change)
        {
            if (code == 0 || code == kValueChanged)
            {
                // A value change alters only what the pad shows, not which changes are observed.
                RefreshPad();
            }
            else if (code == NOTIFY_RELEASE)
            {
                m_changes.Remove(change, this);
            }
            return;
        }
    }
    if (m_selection && subject == m_selection && code == 0)
    {
        ObserveChanges();
        RefreshPad();
    }
}

void CDialogProgrammerFan::Layout()
{
    m_caption->SetHeight(GetHeight());
    m_caption->SetWidth(40);
    // Until the dialog is wider than 300 and the faders exist, only the caption is placed.
    if (GetWidth() <= 300 || !m_sizeY)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // At 600 × 300: Cancel at (500, 250, 100, 50), Ok at (500, 196, 100, 50), and the two faders
    // share (500, 0, 100, 192).
    m_cancel->SetRect(SkinPictures::Box(width - 100, height - 50, 100, 50));
    m_ok->SetRect(SkinPictures::Box(width - 100, m_cancel->GetY() - 4 - 50, 100, 50));
    ArrangeEvenly(std::vector<CArea*>{m_sizeX, m_sizeY},
                  SkinPictures::Box(width - 100, 0, 100, m_ok->GetY() - 4), 4, true);
    const int32_t padX = m_caption->GetX() + m_caption->GetWidth() + 4;
    // The pad spans from 4 past the caption to 4 before the button column; with the caption at x 0
    // and 40 wide that gives x 44 and width 452, and FitAspect(1.0) then keeps it square.
    m_axis->SetRect(SkinPictures::Box(padX, 0, m_cancel->GetX() - 4 - padX, height));
    m_axis->FitAspect(1.0f);
}
