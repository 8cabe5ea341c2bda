#pragma once

#include "ui/graphics/Area.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CEdit;
class CLabel;
class CViewButton;
class CPrxColourItem;
class CPrxColourLibrary;
class CPrxColourManager;
class CPrxCue;
class CPrxCueList;
class CPrxCueListManager;
class CPrxFixture;
class CPrxFixtureManager;
class CPrxGroup;
class CPrxGroupManager;
class CPrxStack;
class CPrxStackList;
class CPrxStackListManager;

enum class RenameKind
{
    Group,
    Fixture,
    ColourLibrary,
    Colour,
    StackList,
    Stack,
    CueList,
    Cue
};

// Renames one or several show objects. The new label is checked while it
// is typed and "Ok" is possible only while it is acceptable; on "Ok" the
// dialog sends the labels itself, so its owner reads nothing back.
//
//   m_rename = new CDialogRename(this, proxy->GetCueListManager());
//   m_rename->SetCueLists(selected);
//   ShowModal(m_rename);
//   // OnModalClosed: forget m_rename.
class CDialogRename : public CArea
{
public:
    static constexpr int32_t kWidth = 600;
    static constexpr int32_t kHeight = 250;
    // The longest label accepted, in bytes.
    static constexpr size_t kMaxLabel = 64;
    // How long Backspace is held before the whole label goes.
    static constexpr float kEraseHoldSeconds = 1.0f;

    CDialogRename(CArea* parent, CPrxCueListManager* manager);
    CDialogRename(CArea* parent, CPrxStackListManager* manager);
    CDialogRename(CArea* parent, CPrxFixtureManager* manager);
    CDialogRename(CArea* parent, CPrxGroupManager* manager);
    CDialogRename(CArea* parent, CPrxColourManager* manager);
    // A colour: its library is the scope.
    explicit CDialogRename(CArea* parent);
    CDialogRename(CArea* parent, CPrxStackList* stackList);
    CDialogRename(CArea* parent, CPrxCueList* cueList);
    ~CDialogRename() override;

    void SetCueLists(const std::vector<CPrxCueList*>& lists);
    void SetStackLists(const std::vector<CPrxStackList*>& lists);
    void SetFixtures(const std::vector<CPrxFixture*>& fixtures);
    void SetGroups(const std::vector<CPrxGroup*>& groups);
    void SetColourLibrary(CPrxColourLibrary* library);
    void SetColour(CPrxColourItem* colour);
    void SetStack(CPrxStack* stack);
    void SetCue(CPrxCue* cue);

    void CheckLabel();

    RenameKind GetKind() const { return m_kind; }
    std::string GetNewLabel() const;
    // Empty while the label is acceptable.
    std::string GetError() const { return m_error; }
    // The labels "Ok" would send to several items, in item order: the base
    // cut so that every numbered label stays within the limit, numbered
    // past the labels already in the mirror.
    std::vector<std::string> NumberedLabels() const;

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CEdit* GetCurrentEntry() const { return m_current; }
    CEdit* GetNewEntry() const { return m_new; }
    CLabel* GetErrorLabel() const { return m_errorLabel; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }
    CViewButton* GetEraseButton() const { return m_erase; }

    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnTick(float seconds) override;

private:
    void Build();
    static void OnButtonClick(void* context, CAreaButton* button);
    void OnButton(CAreaButton* button);
    void SetItems(RenameKind kind, size_t count, const std::string& currentLabel);
    // Whether another object of the scope holds the label (case ignored).
    bool IsTaken(const std::string& label) const;
    // Whether any object of the manager holds the label (case ignored).
    bool IsInMirror(const std::string& label) const;
    void Rename();

    RenameKind m_kind = RenameKind::Cue;
    CPrxCueListManager* m_cueListManager = nullptr;
    CPrxStackListManager* m_stackListManager = nullptr;
    CPrxFixtureManager* m_fixtureManager = nullptr;
    CPrxGroupManager* m_groupManager = nullptr;
    CPrxColourManager* m_colourManager = nullptr;
    CPrxStackList* m_stackList = nullptr;
    CPrxCueList* m_cueList = nullptr;

    std::vector<CPrxCueList*> m_cueLists;
    std::vector<CPrxStackList*> m_stackLists;
    std::vector<CPrxFixture*> m_fixtures;
    std::vector<CPrxGroup*> m_groups;
    CPrxColourLibrary* m_library = nullptr;
    CPrxColourItem* m_colour = nullptr;
    CPrxStack* m_stack = nullptr;
    CPrxCue* m_cue = nullptr;
    size_t m_count = 0;

    std::string m_error;
    CCaptionBar* m_caption = nullptr;
    CEdit* m_current = nullptr;
    CEdit* m_new = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CViewButton* m_erase = nullptr;
    CLabel* m_errorLabel = nullptr;
    bool m_backspaceHeld = false;
    float m_backspaceTime = 0.0f;
};
