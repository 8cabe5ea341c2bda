#pragma once

#include "ui/graphics/Area.h"
#include "util/Version.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CCheckbox;
class CDialogMessage;
class CGrid;
class CProxyTavrik;
class CPrxOptions;
class CViewButton;

// The "General" options page: sounds, on-screen keyboard, update check at
// start-up and HTP colour mixing as boxes, the interface languages and the
// screen sizes as grids, and "Check now", which runs the program-update check
// on a worker thread and shows its outcome in a message box when it ends, so
// the interface keeps ticking while the network answers.
class CAreaViewOptionsGeneral : public CArea
{
public:
    // What the check found: 0 nothing fetched, 1 nothing newer, 2 a newer
    // version (with its download address).
    struct UpdateOutcome
    {
        int result = 0;
        CVersion latest;
        std::string downloadUrl;
    };
    // Runs one check against the server address (on the worker thread).
    typedef std::function<UpdateOutcome(const std::string& server)> UpdateChecker;

    // The screen sizes offered, by their index in the table of sizes.
    static const std::vector<uint32_t>& GetScreenSizes();

    CAreaViewOptionsGeneral(CArea* parent, CProxyTavrik* root);
    ~CAreaViewOptionsGeneral() override;

    // The check the page runs; the default asks the configured server over
    // HTTP. Tests point it elsewhere; an empty function restores it.
    static void SetUpdateChecker(const UpdateChecker& checker);
    static UpdateOutcome RunDefaultCheck(const std::string& server);

    bool IsCheckRunning() const { return m_worker.joinable(); }
    CCheckbox* GetSoundsBox() const { return m_sounds; }
    CCheckbox* GetKeyboardBox() const { return m_keyboard; }
    CCheckbox* GetUpdateBox() const { return m_updates; }
    CCheckbox* GetColourMixBox() const { return m_colourMix; }
    CViewButton* GetCheckButton() const { return m_check; }
    CGrid* GetLanguageGrid() const { return m_languages; }
    CGrid* GetScreenSizeGrid() const { return m_sizes; }
    CDialogMessage* GetMessage() const { return m_message; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnTick(float seconds) override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnVisibilityChanged() override;

private:
    struct CheckState
    {
        std::atomic<bool> done{false};
        UpdateOutcome outcome;
    };

    static void OnBoxClick(void* context, CCheckbox* box);
    static void OnButtonClick(void* context, CAreaButton* button);
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);
    static void OnCellPressed(void* context, CGrid* grid, uint32_t column, int32_t row, int button);

    void OnClick(CArea* widget);
    void Refresh();
    void OnOptionsChanged(int code);
    void SetTexts();
    void StartUpdateCheck();
    void FinishUpdateCheck();

    CPrxOptions* m_options = nullptr;
    CCaptionBar* m_caption = nullptr;
    CCheckbox* m_sounds = nullptr;
    CCheckbox* m_keyboard = nullptr;
    CCheckbox* m_updates = nullptr;
    CCheckbox* m_colourMix = nullptr;
    CViewButton* m_check = nullptr;
    CGrid* m_languages = nullptr;
    CGrid* m_sizes = nullptr;
    CDialogMessage* m_message = nullptr;
    std::shared_ptr<CheckState> m_checkState;
    std::thread m_worker;
};
