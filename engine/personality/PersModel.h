#pragma once

#include "engine/personality/FixtureVocabulary.h"
#include "engine/personality/PersMode.h"
#include "util/Date.h"
#include "util/TimeValue.h"

#include <functional>
#include <string>
#include <vector>

class CPersChange;
class CPersModelOwner;

// One fixture type of a manufacturer: label, fixture class, alias, pan and
// tilt travel, change log, and its DMX layout. The model is its own default
// mode; its modes add wheels and cells on top of its own.
class CPersModel : public CPersMode
{
public:
    // Where change-log entries take their date and time of day from.
    using TClock = std::function<void(CDate& date, CTimeValue& time)>;
    static void SetClock(TClock clock);

    // The manufacturer may be given later through SetParent; it is the
    // model's engine parent and a CPersModelOwner.
    CPersModel(CColourManager* colourManager, CGoboManager* goboManager, CEnginePart* manufacturer = nullptr);
    ~CPersModel() override;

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
    void HandleCommand(const CMacro& macro) override;
    int GetIndex() const override;

    using CPersMode::GetMatrixMapping;
    using CPersMode::GetMatrixWidth;
    using CPersMode::GetSub;
    using CPersSub::GetFootprint;

    CPersModelOwner* GetManufacturer() const;
    // Fixtures using this model let go of it before a part of it is deleted
    // and bind again after; see CPersModelOwner.
    void ReleaseUsers() const;
    void RefreshUsers() const;
    // The model a cell, mode or model belongs to, or none.
    static const CPersModel* ModelOf(const CPersSub* part);
    uint32_t GetCountMode() const { return static_cast<uint32_t>(m_modes.size()); }
    CPersMode* GetMode(int index) const;
    int IndexOfMode(const CPersMode* mode) const;
    CPersMode* FindMode(const std::string& label) const;
    int IndexOfModeLabel(const std::string& label) const;
    uint32_t GetCountChange() const { return static_cast<uint32_t>(m_changes.size()); }
    CPersChange* GetChange(int index) const;
    int IndexOfChange(const CPersChange* change) const;
    std::string GetAlias() const { return m_alias; }
    float GetAnglePan() const { return m_anglePan; }
    float GetAngleTilt() const { return m_angleTilt; }
    FixtureClass GetStoredFixtureClass() const { return m_fixtureClass; }
    FixtureClass GetFixtureClass() const;
    FixtureClass GuessFixtureClass() const;
    std::string GetLabelStem() const;
    bool IsLabelLess(const CPersModel& other) const;
    float GetExtraValue(int index) const;
    uint32_t GetSubCount(const CPersMode* mode) const;
    CPersSub* GetSub(const CPersMode* mode, int index) const;
    uint32_t GetFootprint(CPersMode* mode);
    uint32_t GetMatrixWidth(const CPersMode* mode) const;
    uint32_t GetMatrixMapping(const CPersMode* mode) const;
    uint32_t GetSmallestModeFootprint();
    uint32_t GetLargestModeFootprint();
    bool HasClassFlag() const;

    void SetAlias(const std::string& alias, bool silent);
    void SetFixtureClass(FixtureClass fixtureClass);
    void SetAnglePan(float angle);
    void SetAngleTilt(float angle);
    CPersMode* AddMode(const std::string& label, int position, bool silent);
    void RemoveMode(CPersMode* mode, bool silent);
    void MoveMode(CPersMode* mode, int places);
    CPersChange* AddChange(const std::string& username, const std::string& notes, int position, bool silent);
    void RemoveChange(CPersChange* change, bool silent);
    void Assign(const CPersModel& other);
    void WriteChangeLog(TiXmlElement* element) const;

private:
    bool IsOwnMode(const CPersMode* mode) const { return mode && IndexOfMode(mode) >= 0; }
    bool AnyModeHasWheel(UnitType type) const;
    void DeleteModes();
    void DeleteChanges();

    std::vector<CPersMode*> m_modes;
    std::vector<CPersChange*> m_changes;
    std::string m_alias;
    std::vector<float> m_extraValues;
    FixtureClass m_fixtureClass = fcUnknown;
    float m_anglePan = 180.0f;
    float m_angleTilt = 90.0f;
};
