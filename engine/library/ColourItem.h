#pragma once

#include "engine/core/EnginePart.h"
#include "engine/core/NotifyCode.h"
#include "util/Rgba.h"

#include <string>

class CColourLibrary;

// One named colour of a family or a palette. Its label and colour are read
// by other threads through the manager's finds, so both are changed and
// read under the manager's list mutex; notifications go out after it is
// released.
class CColourItem : public CEnginePart
{
public:
    explicit CColourItem(CColourLibrary* family);
    ~CColourItem() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    using CEnginePart::Notify;
    void Notify(TNotifyCode code);

    CColourLibrary* GetFamily() const { return m_family; }
    std::string GetLabel() const;
    CRgba GetColour() const;
    // Both store only a different value; unless silent they publish the
    // change and mark the colour modified.
    void SetLabel(const std::string& label, bool silent);
    void SetColour(const CRgba& colour, bool silent);
    int GetIndex() const;

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

private:
    CColourLibrary* m_family;
    std::string m_label;
    CRgba m_colour{255, 255, 255, 255};
    bool m_modified = false;
};
