#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CGrid;
class CViewButton;

// Picks one attribute kind from a list shown by name and glyph. Parked
// (60) means nothing picked: "Ok" is enabled only after a pick. A double
// click on a cell confirms at once. The owner reads GetAttribute after
// result 1.
class CDialogSelectAttribute : public CArea
{
public:
    static constexpr int32_t kWidth = 500;
    static constexpr int32_t kHeight = 300;
    static constexpr uint32_t kNone = utParked;

    explicit CDialogSelectAttribute(CArea* parent);
    ~CDialogSelectAttribute() override;

    // Replaces the rows; an earlier choice stays the choice.
    void SetAttributes(const std::vector<uint32_t>& attributes);
    uint32_t GetAttribute() const { return m_choice; }
    const std::vector<uint32_t>& GetAttributes() const { return m_attributes; }

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CGrid* GetGrid() const { return m_grid; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);
    static void OnCellPress(void* context, CGrid* grid, uint32_t column, int32_t row, int button);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    static void OnButtonClick(void* context, CAreaButton* button);
    void Refresh();

    CCaptionBar* m_caption = nullptr;
    CGrid* m_grid = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    uint32_t m_choice = kNone;
    std::vector<uint32_t> m_attributes;
};
