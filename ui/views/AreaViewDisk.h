#pragma once

#include "ui/graphics/Area.h"

#include <boost/filesystem/path.hpp>

class CAreaButton;
class CCaptionBar;
class CDialogFile;
class CDialogMessage;
class CEdit;
class CProxyTavrik;
class CPrxFileManager;
class CPrxOptions;
class CViewButton;

// The "Disk" options page: the current show file's path, and "Open",
// "Save as" (asking before an existing show is overwritten) and "New"
// (asking first, as it cannot be undone). The engine's show-file manager
// does the file work; cancelling anything sends nothing.
class CAreaViewDisk : public CArea
{
public:
    CAreaViewDisk(CArea* parent, CProxyTavrik* root);
    ~CAreaViewDisk() override;

    CViewButton* GetNewButton() const { return m_new; }
    CViewButton* GetOpenButton() const { return m_open; }
    CViewButton* GetSaveAsButton() const { return m_saveAs; }
    CEdit* GetFilenameBox() const { return m_filename; }
    CDialogFile* GetOpenDialog() const { return m_openDialog; }
    CDialogFile* GetSaveDialog() const { return m_saveDialog; }
    CDialogMessage* GetNewQuestion() const { return m_newQuestion; }
    CDialogMessage* GetOverwriteQuestion() const { return m_overwriteQuestion; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnTick(float seconds) override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnVisibilityChanged() override;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
    void OnButton(CAreaButton* button);
    void SetTexts();
    void RefreshFilename();
    CDialogFile* OpenFileDialog(const char* title);

    CViewButton* m_new = nullptr;
    CViewButton* m_open = nullptr;
    CViewButton* m_saveAs = nullptr;
    CEdit* m_filename = nullptr;
    CDialogMessage* m_overwriteQuestion = nullptr;
    CDialogMessage* m_newQuestion = nullptr;
    CDialogFile* m_openDialog = nullptr;
    CDialogFile* m_saveDialog = nullptr;
    CProxyTavrik* m_root;
    CCaptionBar* m_caption = nullptr;
    CPrxFileManager* m_fileManager = nullptr;
    CPrxOptions* m_options = nullptr;
    bool m_askOverwrite = false;
    bool m_save = false;
    boost::filesystem::path m_saveTarget;
    bool m_shown = false;
};
