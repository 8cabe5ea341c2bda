#pragma once

#include "engine/core/EnginePart.h"
#include "engine/core/NotifyCode.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CColourItem;
class CColourManager;

// A family (a named group of named colours, edited by messages) or a
// palette (a colour table of a fixed size for images without one of their
// own). Its list of colours is guarded by the manager's list mutex.
class CColourLibrary : public CEnginePart
{
public:
    CColourLibrary(CColourManager* manager, const std::string& label);
    ~CColourLibrary() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    using CEnginePart::Notify;
    void Notify(TNotifyCode code);

    CColourManager* GetManager() const { return m_manager; }
    std::string GetLabel() const;
    bool IsPalette() const;
    void SetPalette(bool palette);

    uint32_t GetCountItem() const;
    CColourItem* GetItem(int index) const;
    // Without regard to case; the first match.
    CColourItem* FindItem(const std::string& label) const;
    int IndexOfItem(const CColourItem* item) const;
    int GetIndex() const;

    // An empty label is replaced by the first free "Colour NN". Unless
    // silent, the new colour is published and the family marked modified.
    CColourItem* AddItem(const std::string& label, const CRgba& colour, bool silent);
    void RemoveItem(CColourItem* item);

    bool IsModified() const;
    void SetModified(bool modified);

private:
    std::string MakeDefaultLabel() const;
    std::vector<CColourItem*> CopyItems() const;

    CColourManager* m_manager;
    std::vector<CColourItem*> m_colours;
    bool m_modified = true;
    std::string m_label;
    bool m_palette = false;
};
