/*
 * Collects boot step labels in the order added, and each AddItem raises change code 3. Complete
 * appends one last label before setting the complete flag, so that label's notice goes out while
 * IsComplete is still false.
 */
#include "engine/BootManager.h"

CBootManager::CBootManager(CEnginePart* engine) : CEnginePart(engine, TCmdClass::BootManager) {}

CBootManager::~CBootManager() = default;

void CBootManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CBootManager::AddItem(const std::string& label)
{
    m_labels.push_back(label);
    NotifyCode(3);
}

void CBootManager::Complete()
{
    AddItem("Please wait.");
    m_complete = true;
}
