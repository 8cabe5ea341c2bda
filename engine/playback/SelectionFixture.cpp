#include "engine/playback/SelectionFixture.h"

#include "engine/core/EngineServices.h"

CSelectionFixture::CSelectionFixture(CEngineServices* engine) : CEnginePart(engine, TCmdClass::SelectionFixture)
{
    m_engine = engine;
}

CSelectionFixture::~CSelectionFixture() = default;

void CSelectionFixture::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CSelectionFixture::Bind()
{
}

void CSelectionFixture::Unbind()
{
}

void CSelectionFixture::Clear() {}

void CSelectionFixture::RefreshFixture(CFixtureSub*) {}

void CSelectionFixture::RemoveFixture(CFixtureSub*) {}

void CSelectionFixture::SyncGroups() {}

unsigned int CSelectionFixture::GetCount() const
{
    return 0;
}

std::vector<CFixtureSub*> CSelectionFixture::GetItems() const
{
    return std::vector<CFixtureSub*>();
}

bool CSelectionFixture::IsSelected(const CFixtureSub*) const
{
    return false;
}

void CSelectionFixture::SelectAll() {}

void CSelectionFixture::SelectNext() {}

void CSelectionFixture::SelectPrevious() {}

void CSelectionFixture::SetHighlightButton(bool) {}

void CSelectionFixture::SetWiggleButton(bool) {}
