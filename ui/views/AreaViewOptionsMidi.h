/*
 * Declares the MIDI options page as a CArea that observes a CPrxMidiManager. It shows the
 * manager's input devices, output devices and maps in three grids, with a Refresh button. Grid
 * content comes from static callbacks that receive the page as a void* context, so one set of
 * functions can serve every grid. Three CObservedSet members record which items the page currently
 * watches, so that their notifications can be matched to rows.
 */
#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CGrid;
class CProxyTavrik;
class CPrxMidiInput;
class CPrxMidiManager;
class CPrxMidiMap;
class CPrxMidiOutput;
class CViewButton;

// The "MIDI" options page: input devices, output devices and MIDI maps side
// by side, the chosen one of each marked; a touch chooses, "Refresh" looks
// for devices again, Up and Down step through the maps.
class CAreaViewOptionsMidi : public CArea
{
public:
    CAreaViewOptionsMidi(CArea* parent, CProxyTavrik* root);
    ~CAreaViewOptionsMidi() override;

    CGrid* GetInputGrid() const { return m_inputs; }
    CGrid* GetOutputGrid() const { return m_outputs; }
    CGrid* GetMapGrid() const { return m_maps; }
    CViewButton* GetRefreshButton() const { return m_refresh; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    // Key releases are ignored, and consumed is left as the caller set it.
    void OnKeyUp(int key, bool& consumed) override {}

private:
    // Static so they fit the grid callback form; the page itself arrives as the context pointer.
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);
    static void OnCellPressed(void* context, CGrid* grid, uint32_t column, int32_t row, int button);
    static void OnClick(void* context, CAreaButton* button);
    void RefreshCounts();
    void OnManagerChanged(int code);

    // Null when the root was null, or after the manager announces its release.
    CPrxMidiManager* m_manager = nullptr;
    CCaptionBar* m_caption = nullptr;
    CGrid* m_inputs = nullptr;
    CGrid* m_outputs = nullptr;
    CGrid* m_maps = nullptr;
    CViewButton* m_refresh = nullptr;
    // Filled through the manager's Observe calls, and emptied in the destructor and when the
    // manager is released.
    CObservedSet<CPrxMidiInput> m_observedInputs;
    CObservedSet<CPrxMidiOutput> m_observedOutputs;
    CObservedSet<CPrxMidiMap> m_observedMaps;
};
