/*
 * Answers digest requests addressed to the file browser's own message class and ignores every
 * other message.
 */
#include "engine/FileBrowser.h"

#include "engine/Engine.h"

CFileBrowser::CFileBrowser(CEngine* engine) : CEnginePart(engine, TCmdClass::FileBrowser)
{
    m_engine = engine;
}

CFileBrowser::~CFileBrowser() = default;

void CFileBrowser::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}
