#pragma once

#include "engine/personality/FixtureVocabulary.h"
#include "engine/personality/PersSub.h"
#include "util/BasePersonalityMode.h"

#include <string>
#include <vector>

class CPersModel;

// One DMX layout of a fixture type: the wheels and cells it adds to the
// model's own, and its pixel-matrix description. A model is its own
// default mode and derives from this class.
class CPersMode : public CPersSub, public CBasePersonalityMode
{
public:
    // The most cells one AddSub message creates; a fixture cannot use more
    // cells than a universe has channels.
    static const uint32_t kMaxSubsPerMessage = 512;

    CPersMode(CPersModel* model, CColourManager* colourManager, CGoboManager* goboManager,
              const std::string& label, TCmdClass classId);
    ~CPersMode() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    void WriteXml(TiXmlElement* element) override;
    bool IsModified() const override;
    void SetModified(bool modified) override;
    void ReadXml(const TiXmlNode* node) override;
    int FillPath(CMacro& macro) const override;
    void MarkChannelsStale() override;
    void NotifyChange(uint32_t code) override;
    void NotifyProperty(TCmdCommand command, const CValue& value) override;
    const CPersSub* GetModel() const override;
    void HandleCommand(const CMacro& macro) override;
    void RebuildChannelSet() override;
    int GetIndex() const override;

    CPersModel* GetOwnerModel() const { return m_ownerModel; }
    uint32_t GetCountSub() const { return static_cast<uint32_t>(m_subs.size()); }
    CPersSub* GetSub(int index) const;
    int IndexOfSub(const CPersSub* sub) const;
    CPersSub* AddSub(TCmdClass classId, int position, bool silent);
    void RemoveSub(CPersSub* sub, bool silent);
    void SetLabel(const std::string& label, bool silent);
    void SetMatrixMapping(uint32_t mapping, bool silent);
    void SetMatrixWidth(uint32_t width, bool silent);
    void Assign(const CPersMode& other);

protected:
    void ReadModeAttributes(const TiXmlElement* element);
    void WriteMatrixAttributes(TiXmlElement* element) const;
    void WriteSubs(TiXmlElement* element);
    void DeleteSubs();

    std::vector<CPersSub*> m_subs;
    CPersModel* m_ownerModel;
};
