#pragma once

#include "proxy/core/ObservedSet.h"
#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <string>

class CObserver;
class CPrxMidiInput;
class CPrxMidiMap;
class CPrxMidiOutput;

// The mirror of the engine's MIDI manager (class 65): the input devices
// (66), output devices (67) and loaded maps (68), the selected three and
// whether MIDI input is arriving. It keeps no digest: the engine announces
// every change and the manager asks again; after a count every child asks
// for its label. Nothing it sends is undoable.
class CPrxMidiManager : public CPrxNode
{
public:
    static constexpr int kCodeMaps = 122;
    static constexpr int kCodeReceiving = 134;

    explicit CPrxMidiManager(CProxy* root);

    uint32_t GetCountInput() const;
    CPrxMidiInput* GetInput(uint32_t index) const;
    // The first device whose name equals the text, ignoring ASCII letter
    // case; null when none does.
    CPrxMidiInput* FindInput(const std::string& name) const;
    int IndexOfInput(const CPrxMidiInput* input) const;
    uint32_t GetCountOutput() const;
    CPrxMidiOutput* GetOutput(uint32_t index) const;
    CPrxMidiOutput* FindOutput(const std::string& name) const;
    int IndexOfOutput(const CPrxMidiOutput* output) const;
    uint32_t GetCountMap() const;
    CPrxMidiMap* GetMap(uint32_t index) const;
    CPrxMidiMap* FindMap(const std::string& label) const;
    int IndexOfMap(const CPrxMidiMap* map) const;

    bool IsReceiving() const { return m_receiving; }
    std::string GetSelectedInput() const { return m_selectedInput; }
    std::string GetSelectedOutput() const { return m_selectedOutput; }
    std::string GetSelectedMap() const { return m_selectedMap; }
    // The index of the selected map; -1 when its label names no map.
    int GetSelectedMapIndex() const;

    // Each sent only when it differs (exactly) from the mirrored name.
    void SetSelectedInput(const std::string& name);
    void SetSelectedOutput(const std::string& name);
    void SetSelectedMap(const std::string& label);
    // Closes and opens the MIDI devices again and lists them anew.
    void Refresh();
    // The map before or after the selected one; nothing past either end.
    void SelectPreviousMap();
    void SelectNextMap();

    // Refill an observed set with the entries of one list, in order.
    void ObserveInputs(CObserver* observer, CObservedSet<CPrxMidiInput>* set) const;
    void ObserveOutputs(CObserver* observer, CObservedSet<CPrxMidiOutput>* set) const;
    void ObserveMaps(CObserver* observer, CObservedSet<CPrxMidiMap>* set) const;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void SendSelection(TCmdCommand command, const std::string& name, const std::string& current);

    CPrxChildList<CPrxMidiInput>& m_inputs;
    CPrxChildList<CPrxMidiOutput>& m_outputs;
    CPrxChildList<CPrxMidiMap>& m_maps;
    bool m_receiving = false;
    std::string m_selectedInput;
    std::string m_selectedOutput;
    std::string m_selectedMap;
};
