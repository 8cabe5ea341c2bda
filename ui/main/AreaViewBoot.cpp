/*
 * Shows the start-up screen: a skin picture, a line with the program's version, and a column of
 * labels that mirrors the boot manager's items. The constructor observes the manager and its
 * items. Update keeps the labels in step: list changes resize and refill the column through
 * RebuildLabels, and a label change on one item rewrites only that item's line.
 */
#include "ui/main/AreaViewBoot.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/system/PrxBootItem.h"
#include "proxy/system/PrxBootManager.h"
#include "proxy/system/SystemObservedSets.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/Label.h"
#include "util/ApplicationKind.h"
#include "util/Version.h"

#include <cstdio>

CAreaViewBoot::CAreaViewBoot(CArea* parent, CProxyTavrik* root) : CArea(parent), m_items(0)
{
    SetName("CAreaViewBoot");
    // With no root the view still builds, but it shows no item labels.
    m_bootManager = root ? root->GetBootManager() : nullptr;
    m_version = new CLabel(this, 1);
    // The version and the items are single lines drawn straight.
    m_version->SetMultiline(false);
    const CVersion version = GetProgramVersion();
    char text[64];
    std::snprintf(text, sizeof(text), "Version %u.%u.%u", version.GetMajor(), version.GetMinor(),
                  version.GetBuild());
    m_version->SetText(text, false, false);
    AddChild(m_version);
    if (m_bootManager)
    {
        Observe(m_bootManager);
    }
    m_image = SkinPictures::Load("boot");
    ObserveBootItems(this, &m_items, m_bootManager);
    RebuildLabels();
}

CAreaViewBoot::~CAreaViewBoot()
{
    m_items.Clear(this);
}

void CAreaViewBoot::RebuildLabels()
{
    // Trims or grows the labels to the item count, then rewrites every text. For example, five
    // labels and three items remove the last two. With no manager the count is 0 and every label
    // goes.
    const uint32_t count = m_bootManager ? m_bootManager->GetCountItem() : 0;
    bool changed = false;
    while (m_labels.size() > count)
    {
        RemoveChild(m_labels.back());
        m_labels.pop_back();
        changed = true;
    }
    while (m_labels.size() < count)
    {
        CLabel* label = new CLabel(this, 1);
        label->SetAlignment(0);
        label->SetMultiline(false);
        AddChild(label);
        m_labels.push_back(label);
        changed = true;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const CPrxBootItem* item = m_bootManager->GetItem(i);
        // A missing item gives an empty line rather than a skipped one, so label i keeps matching
        // item i.
        m_labels[i]->SetText(item ? item->GetLabel() : std::string(), false, false);
    }
    // Only a change in the number of labels needs new positions.
    if (changed)
    {
        Relayout();
    }
}

void CAreaViewBoot::Update(CSubject* subject, int code)
{
    if (subject == m_bootManager)
    {
        if (code == NOTIFY_RELEASE)
        {
            m_items.Clear(this);
            // From here on RebuildLabels sees a count of 0.
            m_bootManager = nullptr;
        }
        else if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            ObserveBootItems(this, &m_items, m_bootManager);
            RebuildLabels();
        }
        return;
    }
    CPrxBootItem* item = dynamic_cast<CPrxBootItem*>(subject);
    if (!item || !m_items.Contains(item))
    {
        return;
    }
    if (code == NOTIFY_RELEASE)
    {
        m_items.Remove(item, this);
    }
    else if (code == NOTIFY_LABEL)
    {
        const int index = item->GetIndex();
        // The index is checked because an item may report a label change before a rebuild has made
        // its line.
        if (index >= 0 && static_cast<size_t>(index) < m_labels.size())
        {
            m_labels[index]->SetText(item->GetLabel(), false, false);
        }
    }
    else if (code == NOTIFY_UNKNOWN)
    {
        RebuildLabels();
    }
}

void CAreaViewBoot::Layout()
{
    m_version->SetX(35);
    m_version->SetY(150);
    for (size_t i = 0; i < m_labels.size(); ++i)
    {
        // Each label is 200 by 20 pixels against the right edge, 25 pixels apart: label 2 sits at
        // y = 20 + 50 = 70.
        m_labels[i]->SetRect(SkinPictures::Box(GetWidth() - 200, 20 + 25 * static_cast<int32_t>(i), 200, 20));
    }
}

void CAreaViewBoot::Draw()
{
    DrawImage(CPoint(50, 50), m_image);
}
