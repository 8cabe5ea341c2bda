#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <vector>

class CLabel;
class CProxyTavrik;
class CPrxBootItem;
class CPrxBootManager;

// The start-up view (window 0): the skin picture "boot", the program's
// version and one line per boot item of the engine, followed live.
class CAreaViewBoot : public CArea
{
public:
    CAreaViewBoot(CArea* parent, CProxyTavrik* root);
    ~CAreaViewBoot() override;

    void RebuildLabels();
    CLabel* GetVersionLabel() const { return m_version; }
    const std::vector<CLabel*>& GetItemLabels() const { return m_labels; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void Draw() override;

private:
    CPrxBootManager* m_bootManager = nullptr;
    CLabel* m_version = nullptr;
    std::vector<CLabel*> m_labels;
    CObservedSet<CPrxBootItem> m_items;
    CKelmarImage m_image;
};
