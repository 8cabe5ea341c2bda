#pragma once

#include "engine/core/EnginePart.h"
#include "engine/core/NotifyCode.h"
#include "util/PaletteSource.h"
#include "util/Rgba.h"
#include "util/VersionFile.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CColourLibrary;
class CColourItem;
class CEngineServices;

// Owner of the colour libraries: the families, which the interface edits
// by messages and the personality library searches by colour name, and the
// palettes, which the image codec takes colour tables from. They are read
// from "Colours/Factory" and then "Colours/User" of the common data folder
// and never written back.
//
// The personality loader and the image codec search the lists from their
// own threads while messages edit them on the engine thread, so every list,
// label and colour is read and changed under one mutex; notifications are
// sent only after it has been released.
class CColourManager : public CEnginePart, public CPaletteSource
{
public:
    // The folders come from the process's common data and application
    // folders. The shipped colour files are installed when the program is
    // newer than the installed ones.
    explicit CColourManager(CEngineServices* engine);
    // folder is the "Colours" folder, shipped the program's own "colours".
    CColourManager(CEngineServices* engine, const boost::filesystem::path& folder,
                   const boost::filesystem::path& shipped);
    ~CColourManager() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    using CEnginePart::Notify;
    void Notify(TNotifyCode code);

    // Reads the Factory files, then the User files; adds to what is held.
    void Load();
    // Reads one colour file into the families and palettes.
    void LoadFile(const boost::filesystem::path& path);

    // Families only, without regard to case.
    CColourLibrary* FindLibrary(const std::string& label) const;
    CColourItem* FindItem(const std::string& label) const;
    // The colour of a library colour with that label, else the text read as
    // colour text over opaque black.
    CRgba FindColour(const std::string& text) const;
    // The first palette with exactly count colours.
    CColourLibrary* FindLibraryOfSize(uint32_t count) const;
    // Colour index of the first palette of count colours: the colour table
    // of a GIF document made by the program.
    bool GetPaletteColour(uint32_t count, uint32_t index, CRgba& colour) const override;

    uint32_t GetCountLibrary() const;
    CColourLibrary* GetLibrary(int index) const;
    uint32_t GetCountPalette() const;
    CColourLibrary* GetPalette(int index) const;
    // The colours of all families together.
    uint32_t GetCountItem() const;
    int IndexOfLibrary(const CColourLibrary* library) const;

    // Appends a family named "LibraryNN", the first number free.
    CColourLibrary* AddLibrary();
    // Deletes the families; the palettes stay.
    void Clear();

    bool IsModified() const;
    void SetModified(bool modified);

    const boost::filesystem::path& GetFolder() const { return m_folder; }
    const boost::filesystem::path& GetShippedFolder() const { return m_shippedFolder; }

    // The guard of the lists of a manager; an empty guard for none.
    static std::unique_lock<std::recursive_mutex> LockLists(const CColourManager* manager);

private:
    void InstallShippedFiles();
    std::vector<CColourLibrary*> CopyFamilies() const;

    std::vector<CColourLibrary*> m_families;
    std::vector<CColourLibrary*> m_palettes;
    CEngineServices* m_engine = nullptr;
    boost::filesystem::path m_folder;
    boost::filesystem::path m_shippedFolder;
    bool m_modified = false;
    CVersionFile m_versionFile;
    mutable std::recursive_mutex m_listMutex;
};
