#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rect.h"

#include <string>

class CLabel;
class CProxyTavrik;
class CPrxCueListManager;
class CPrxPlayback;
class CPrxSelectionPlayback;

// One tile of a row of playback tiles: the target's name, where a list
// stands, thin bars of level, speed and attack and, for a moment after a
// change, the new value or the play state in large. The moment is counted
// in interface ticks, never in wall time, so a test steps it.
class CBlockPlayback : public CArea
{
public:
    typedef void (*DoubleClickCallback)(void* context, CBlockPlayback* tile);

    enum TMode
    {
        kModeName = 0,
        kModeLevel = 1,
        kModeSpeed = 2,
        kModeAttack = 3,
        kModeState = 4,
    };
    // 2.0 s and 0.7 s at the interface tick of 0.05 s.
    static constexpr int kValueTicks = 40;
    static constexpr int kStateTicks = 14;

    CBlockPlayback(CArea* parent, CProxyTavrik* root);
    ~CBlockPlayback() override;

    void SetPlayback(CPrxPlayback* playback);
    CPrxPlayback* GetPlayback() const { return m_playback; }
    void SetDoubleClickCallback(void* context, DoubleClickCallback function);
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    int GetTicksLeft() const { return m_ticksLeft; }
    void Refresh();
    // The name as stored (before shortening) and as the tile draws it.
    const std::string& GetName() const { return m_name; }
    std::string GetShownName() const;
    CLabel* GetPositionLabel() const { return m_position; }
    CLabel* GetValueLabel() const { return m_value; }
    const CRect& GetTextRect() const { return m_textRect; }
    const CKelmarImage& GetLevelBar() const { return m_levelBar; }
    const CKelmarImage& GetStateIcon() const { return m_stateIcon; }

    // The middle of a name too wide for the room, cut down step by step:
    // while wider than the room and longer than 6 characters, the five
    // around the middle become "...".
    static std::string ShortenName(const std::string& name, int32_t room,
                                   int (*measure)(void* context, const std::string& text), void* context);

    void Update(CSubject* subject, int code) override;
    void SetTextColour(const CRgba& colour) override;
    void SetVisible(bool visible) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override;
    void OnDoubleClick(const CPoint& point, int button) override;
    void OnTick(float seconds) override;
    CRect GetContentRect() const override;

private:
    static void OnLabelRelease(void* context, CLabel* label);
    static void OnLabelDoubleClick(void* context, CLabel* label);
    void ApplyLabelVisibility();
    void BuildBar(CKelmarImage& bar, float fraction);
    void BuildBars();
    void BuildStateIcon();
    // The speed as the value label shows it: the tempo division of a
    // chasing cue list, else the percentage.
    std::string SpeedText() const;

    CPrxPlayback* m_playback = nullptr;
    CPrxSelectionPlayback* m_selection = nullptr;
    CPrxCueListManager* m_cueLists = nullptr;
    CLabel* m_position = nullptr;
    CLabel* m_value = nullptr;
    CKelmarImage m_levelBar;
    CKelmarImage m_speedBar;
    CKelmarImage m_attackBar;
    CKelmarImage m_stateIcon;
    std::string m_name;
    CRect m_textRect;
    int m_mode = kModeName;
    int m_ticksLeft = 0;
    void* m_context = nullptr;
    DoubleClickCallback m_function = nullptr;
};
