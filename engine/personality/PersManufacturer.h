#pragma once

#include "engine/core/EnginePart.h"
#include "engine/personality/PersModelOwner.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CColourManager;
class CGoboManager;
class CPersLoader;
class CPersManager;
class CPersModel;
class TiXmlElement;

// The fixture types of one maker, kept as one personality file in the
// Factory or the User folder. Only the label and revision are read at
// start-up; the models are read by a loader thread when first needed.
class CPersManufacturer : public CEnginePart, public CPersModelOwner
{
public:
    // How long the engine thread waits for a load it needs at once before it
    // goes on without the models (they are installed on a later tick).
    static const uint32_t kLoadWaitMs = 10000;

    CPersManufacturer(CPersManager* manager, CColourManager* colourManager, CGoboManager* goboManager,
                      const std::string& extension);
    ~CPersManufacturer() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    void HandleCommand(const CMacro& macro);

    // CPersModelOwner
    int GetIndex() const override;
    int IndexOfModel(const CPersModel* model) const override;
    void SetModified(bool modified) override;
    void ReleaseModelUsers(const CPersModel* model) override;
    void RefreshModelUsers() override;

    CPersManager* GetManager() const { return m_manager; }
    std::string GetLabel() const { return m_label; }
    // False when a rename of a user manufacturer was refused because its
    // file name belongs to another manufacturer's file.
    bool SetLabel(const std::string& label, bool silent);
    bool IsUser() const { return m_user; }
    void SetUser(bool user, bool silent);
    uint32_t GetState() const { return m_state; }
    void SetState(uint32_t state);
    uint32_t GetRevision() const { return m_revision; }
    void SetRevision(uint32_t revision) { m_revision = revision; }
    float GetProgress() const { return m_progress; }
    void SetProgress(float progress);
    bool IsModified() const;
    int FillPath(CMacro& macro) const;

    uint32_t GetCountModel() const { return static_cast<uint32_t>(m_models.size()); }
    CPersModel* GetModel(int index);
    CPersModel* GetModelAt(int index) const;
    CPersModel* FindModel(const std::string& label) const;
    CPersModel* FindModelLoaded(const std::string& label);
    CPersModel* FindModelPosition(const std::string& label) const;
    uint32_t CountModes();
    CPersModel* AddModel(const std::string& label, int position, bool silent);
    void RemoveModel(CPersModel* model);
    void ClearModels();
    void CopyFrom(CPersManufacturer& source);

    // The label as a file stem: path separators, characters a file system
    // refuses and names made only of dots become underscores.
    static std::string MakeFileStem(const std::string& label);
    boost::filesystem::path GetPath(const std::string& extension) const;
    bool Save();
    bool WriteFile(const boost::filesystem::path& path);
    void WriteExport(TiXmlElement* element);

    // Lazy loading. StartLoading returns at once; EnsureLoaded waits, at most
    // kLoadWaitMs, and logs when it had to give up. Advance installs a
    // finished load; the engine thread calls it every tick.
    void StartLoading();
    void EnsureLoaded();
    bool IsLoading() const { return m_loader != nullptr; }
    // Waits, at most about timeoutMs, for a running load to finish without
    // installing it; true when nothing is left to wait for.
    bool WaitLoaded(uint32_t timeoutMs);
    bool Advance();
    void HandOver(std::vector<CPersModel*> models);

    bool SortsBefore(const CPersManufacturer& other) const;
    static bool IsLabelLess(const std::string& a, const std::string& b);
    void NotifyChange(uint32_t code);

private:
    void InsertModel(CPersModel* model, int position);
    void DeleteModels();
    bool IsFileTakenByOther(const boost::filesystem::path& path) const;

    CPersManager* m_manager;
    CColourManager* m_colourManager;
    CGoboManager* m_goboManager;
    std::unique_ptr<CPersLoader> m_loader;
    uint32_t m_state = 0;
    std::vector<CPersModel*> m_models;
    std::string m_label;
    std::string m_extension;
    float m_progress = 0.0f;
    bool m_modified = false;
    bool m_modifiedReported = true;
    bool m_user = false;
    uint32_t m_revision = 1;
};
