#pragma once

#include "proxy/core/PrxCleaner.h"
#include "proxy/core/Selection.h"
#include "ui/graphics/Area.h"
#include "ui/widgets/GridSmart.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CControlArgument;
class CDialogProgrammerColour;
class CProxyTavrik;
class CPrxCueListManager;
class CPrxFixtureManager;
class CPrxFixtureSub;
class CPrxOptions;
class CPrxSelectionFixture;
class CViewButton;

// The pages of the cue-list wizard.
enum GeneratorPage : uint32_t
{
    gpChaseFixtures = 0,
    gpTestFixtures = 1,
    gpStart = 2,
    gpChaseParameters = 3,
};

// The wizard that makes a cue list from a set of fixtures and cells (the
// members): a chase, in which one attribute steps between a high and a low
// value across the members in a chosen order, or a test sequence over them.
// The cue list itself is built by the engine from the fixture selection and
// the generator settings; the wizard gathers the members, keeps the chase
// choices in those settings and, on "Finish", makes the members the fixture
// selection and asks for the list, in that order. "Cancel" on the start page
// closes it with result 2 and sends nothing.
//
// The member list holds plain pointers to fixture mirrors: a fixture that is
// destroyed leaves it at once.
class CDialogCueListGenerator : public CArea
{
public:
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 300;
    static constexpr uint32_t kNoAttribute = 60;
    static constexpr uint32_t kNoOrder = 5;
    static constexpr uint32_t kOrderCount = 5;

    CDialogCueListGenerator(CArea* parent, CProxyTavrik* root);
    ~CDialogCueListGenerator() override;

    GeneratorPage GetPage() const { return m_page; }
    const std::vector<CPrxFixtureSub*>& GetMembers() const { return m_members; }
    const CSelection<CPrxFixtureSub>& GetMemberPicks() const { return m_picks; }
    // The attribute kinds the chase parameters page offers.
    const std::vector<uint32_t>& GetAttributeList() const { return m_attributes; }
    CDialogProgrammerColour* GetColourDialog() const { return m_colourDialog; }

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CGridSmart<CPrxFixtureSub>* GetMembersGrid() const { return m_membersGrid; }
    CGridSmart<CPrxFixtureSub>* GetFixturesGrid() const { return m_fixturesGrid; }
    CGridSmart<CPrxFixtureSub>* GetSubsGrid() const { return m_subsGrid; }
    CGrid* GetAttributesGrid() const { return m_attributesGrid; }
    CGrid* GetOrderGrid() const { return m_orderGrid; }
    CControlArgument* GetHighValue() const { return m_high; }
    CControlArgument* GetLowValue() const { return m_low; }
    CViewButton* GetPreviousButton() const { return m_previous; }
    CViewButton* GetNextButton() const { return m_next; }
    CViewButton* GetClassButton() const { return m_classAdd; }
    CViewButton* GetSelectionButton() const { return m_selectionAdd; }
    CViewButton* GetRemoveButton() const { return m_remove; }
    CViewButton* GetChaseButton() const { return m_chase; }
    CViewButton* GetTestButton() const { return m_test; }

    // The grids' cell callback (context: the wizard), as a grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void OnButton(CAreaButton* button);
    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnVisibilityChanged() override;
    // Showing an area shows all its children: the page's own choice is put
    // back after it.
    void SetVisible(bool visible) override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static int32_t GetRowCount(void* context, CGridSmart<CPrxFixtureSub>* grid);
    static CPrxFixtureSub* GetRowItem(void* context, CGridSmart<CPrxFixtureSub>* grid, int32_t row);
    static void OnPick(void* context, CGridSmart<CPrxFixtureSub>* grid, PickReason reason);
    static void OnCellPress(void* context, CGrid* grid, uint32_t column, int32_t row, int button);
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnRemoveHeld(void* context, CAreaButton* button);
    static void OnValueChanged(void* context, CControlArgument* control);

    CPrxFixtureSub* ItemOf(const CGrid* grid, uint32_t row) const;
    bool IsMember(const CPrxFixtureSub* item) const;
    void AppendMember(CPrxFixtureSub* item);
    void AddSameClass();
    void AddSelection();
    void RemovePicked();
    void ChangeValue(CControlArgument* control);
    void BuildAttributeList();
    void FinishChase();
    void FinishTest();
    void UpdateTexts();
    void Refresh();
    void DropMember(CPrxFixtureSub* item);
    CAreaButton* ButtonForKey(int key) const;

    CPrxFixtureManager* m_fixtures = nullptr;
    CPrxCueListManager* m_cueLists = nullptr;
    CPrxOptions* m_options = nullptr;
    CPrxSelectionFixture* m_selection = nullptr;
    CProxyTavrik* m_root = nullptr;
    std::vector<CPrxFixtureSub*> m_members;
    CSelection<CPrxFixtureSub> m_picks;
    std::vector<uint32_t> m_attributes;
    GeneratorPage m_page = gpStart;
    // 0 the high value, 1 the low one.
    uint32_t m_editedValue = 0;
    CDialogProgrammerColour* m_colourDialog = nullptr;
    CPrxCleanerLink m_releases;

    CCaptionBar* m_caption = nullptr;
    CGridSmart<CPrxFixtureSub>* m_membersGrid = nullptr;
    CGridSmart<CPrxFixtureSub>* m_fixturesGrid = nullptr;
    CGridSmart<CPrxFixtureSub>* m_subsGrid = nullptr;
    CGrid* m_attributesGrid = nullptr;
    CGrid* m_orderGrid = nullptr;
    CControlArgument* m_high = nullptr;
    CControlArgument* m_low = nullptr;
    CViewButton* m_previous = nullptr;
    CViewButton* m_next = nullptr;
    CViewButton* m_classAdd = nullptr;
    CViewButton* m_selectionAdd = nullptr;
    CViewButton* m_remove = nullptr;
    CViewButton* m_chase = nullptr;
    CViewButton* m_test = nullptr;
};
