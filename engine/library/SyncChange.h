#pragma once

#include "engine/core/Macro.h"
#include "engine/library/SyncVocabulary.h"

#include <cstdint>
#include <string>

class CSyncClient;

// One factory library file the data-file sync knows of: as the server lists
// it, as it lies in a local Factory folder, or as a change the sync will
// make. Only changes are engine objects (class SyncChange), addressed by
// their position in the client's change list. Copying copies every field.
class CSyncChange
{
public:
    explicit CSyncChange(CSyncClient* client = nullptr);

    const std::string& GetName() const { return m_name; }
    SyncCategory GetCategory() const { return m_category; }
    SyncAction GetAction() const { return m_action; }
    uint32_t GetRevision() const { return m_revision; }
    bool GetCheck() const { return m_check; }
    CSyncClient* GetClient() const { return m_client; }

    // These four notify nothing: the fields are set before the change is
    // in the list.
    void SetName(const std::string& name);
    void SetCategory(SyncCategory category);
    void SetAction(SyncAction action);
    void SetRevision(uint32_t revision);
    // The operator's tick; announced with NOTIFY_CHECK when it changes.
    void SetCheck(bool check);
    void SetClient(CSyncClient* client) { m_client = client; }

    void Notify(uint32_t code);
    void HandleMessage(const CMacro& macro);

private:
    void Post(const CMacro& macro) const;

    std::string m_name;
    bool m_check = true;
    SyncCategory m_category = catUnknown;
    SyncAction m_action = saNothing;
    CSyncClient* m_client = nullptr;
    uint32_t m_revision = 0;
};
