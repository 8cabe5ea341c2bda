#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CEdit;
class CGrid;
class CProxyTavrik;
class CPrxFile;
class CPrxFileBrowser;
class CViewButton;

// The file browser of the show-file page, titled "Open" or "Save as": the
// listing of the engine's file browser with name, date and size, and in
// "Save as" a name entry. It loads and saves nothing: the owner reads the
// chosen path. A typed name must be a plain file name (no folder
// separators, not "." or "..", at most 255 bytes), so a save stays in the
// listed folder and is asked about when it would overwrite.
class CDialogFile : public CArea
{
public:
    static constexpr size_t kMaxNameBytes = 255;

    CDialogFile(CArea* parent, CProxyTavrik* root, const std::string& title);
    ~CDialogFile() override;

    void SetFilename(const boost::filesystem::path& path);
    boost::filesystem::path GetSelectedPath() const;
    // Whether the listing holds an entry of the typed name (case ignored).
    bool FileExists() const;
    // Whether a typed name may be accepted: a plain file name.
    static bool IsAcceptableName(const std::string& name);

    bool IsTyped() const { return m_typed; }
    CEdit* GetNameEntry() const { return m_name; }
    CGrid* GetGrid() const { return m_grid; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }

    void Update(CSubject* subject, int code) override;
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
    void OnOk();
    void Refresh();
    void SetEntryText(const std::string& name);

    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CGrid* m_grid = nullptr;
    CCaptionBar* m_caption = nullptr;
    CPrxFileBrowser* m_browser = nullptr;
    CObservedSet<CPrxFile> m_files;
    CEdit* m_name = nullptr;
    std::string m_nameText;
    bool m_typed = false;
};
