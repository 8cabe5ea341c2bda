/*
 * Builds the models of one manufacturer from its XML file on a worker thread. If the thread cannot
 * be created, it builds them on the constructing thread instead. The constructor starts Run, which
 * parses into m_models and then raises m_done under the condition so that WaitDone wakes. The
 * engine thread polls IsDone and GetProgress, and once the loader is done it takes ownership of
 * the vector through TakeModels. m_stop is the only signal back to the worker: the destructor sets
 * it, joins the thread and deletes any models still held, last first.
 */
#include "engine/personality/PersLoader.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/personality/PersModel.h"
#include "platform/ThreadName.h"
#include "util/Log.h"
#include "util/XmlFile.h"

#include <SDL_thread.h>
#include <tinyxml.h>

namespace
{
const char* const kLogSource = "PersonalityManufacturer";
// The engine thread waits in slices so that a missed signal costs at most
// one slice.
const uint32_t kWaitSliceMs = 50;
} // namespace

CPersLoader::CPersLoader(CColourManager* colourManager, CGoboManager* goboManager,
                         const boost::filesystem::path& path, const std::string& label)
    : m_colourManager(colourManager), m_goboManager(goboManager), m_path(path), m_label(label)
{
    // Run may begin on the worker before the constructor returns; every member it reads is already
    // initialised by then, by the initialiser list or in-class defaults.
    m_thread = SDL_CreateThread(&CPersLoader::ThreadEntry, this);
    if (!m_thread)
    {
        LogMessage(kLogSource, "Failed to start the loader of \"" + m_label + "\"; reading it at once");
        // Parsing inline blocks the caller for the whole file, but on return IsStarted is false
        // and IsDone is true, so callers see the same finished state a worker would leave.
        Run();
    }
}

CPersLoader::~CPersLoader()
{
    // Set before the join so that Parse stops at its next model element and Run returns without
    // raising the done flag.
    m_stop.store(true);
    if (m_thread)
    {
        SDL_WaitThread(m_thread, nullptr);
        m_thread = nullptr;
    }
    // Models still here were never taken and were built with no parent, so deleting them touches
    // no manufacturer.
    for (auto it = m_models.rbegin(); it != m_models.rend(); ++it)
    {
        delete *it;
    }
    m_models.clear();
}

int CPersLoader::ThreadEntry(void* loader)
{
    SetCurrentThreadName("pers-loader");
    static_cast<CPersLoader*>(loader)->Run();
    return 0;
}

void CPersLoader::Run()
{
    const std::string name = m_path.filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.substr(dot + 1) != "fxt")
    {
        Parse();
    }
    // After a stop the done flag stays false and no waiter is signalled.
    if (m_stop.load())
    {
        return;
    }
    m_doneCondition.Lock();
    // The release store pairs with the acquire load in IsDone, so a thread that sees done also
    // sees every model pushed into m_models.
    m_done.store(true, std::memory_order_release);
    m_doneCondition.Signal();
    m_doneCondition.Unlock();
}

void CPersLoader::Parse()
{
    TiXmlDocument document;
    if (!ReadXmlFile(m_path, document))
    {
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("personalities");
    if (!root)
    {
        return;
    }
    const TiXmlElement* manufacturer = nullptr;
    // The first child of the root whose label matches wins; an element without a label is passed
    // over.
    for (const TiXmlElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement())
    {
        const char* label = element->Attribute("label");
        // Matching ignoring case, like the start-up reader, so a manufacturer
        // always finds the models of the element that named it; otherwise a
        // save would write an empty file over them.
        if (label && IsSameNameIgnoringCase(label, m_label))
        {
            manufacturer = element;
            break;
        }
    }
    if (!manufacturer)
    {
        return;
    }
    // Counted before any model is built so that GetProgress has its divisor from the first model
    // on; every child element counts, whatever its name.
    uint32_t expected = 0;
    for (const TiXmlElement* element = manufacturer->FirstChildElement(); element;
         element = element->NextSiblingElement())
    {
        ++expected;
    }
    m_expectedCount.store(expected);
    for (const TiXmlElement* element = manufacturer->FirstChildElement(); element;
         element = element->NextSiblingElement())
    {
        if (m_stop.load())
        {
            return;
        }
        const char* label = element->Attribute("label");
        CPersModel* model = new CPersModel(m_colourManager, m_goboManager, nullptr);
        model->SetLabel(label ? label : "", true);
        model->ReadXml(element);
        const uint32_t cells = model->GetSubCount(nullptr);
        // For example, a model reporting 12 cells is logged and still kept.
        if (cells > kMaxModelCells)
        {
            LogMessage(kLogSource, "Model \"" + model->GetLabel() + "\" of \"" + m_label + "\" has " +
                                       std::to_string(cells) + " cells");
        }
        m_models.push_back(model);
        m_progressCount.fetch_add(1);
    }
}

bool CPersLoader::WaitDone(uint32_t timeoutMs)
{
    if (IsDone())
    {
        return true;
    }
    m_doneCondition.Lock();
    // Counts slices rather than elapsed time: a timeout of 120 runs slices at 0, 50 and 100, so it
    // can wait up to 150 ms, and a timeout of 0 only checks once. A signal ends a slice early.
    for (uint32_t waited = 0; !IsDone() && waited < timeoutMs; waited += kWaitSliceMs)
    {
        m_doneCondition.Wait(kWaitSliceMs);
    }
    m_doneCondition.Unlock();
    return IsDone();
}

float CPersLoader::GetProgress() const
{
    const uint32_t expected = m_expectedCount.load();
    // Before Parse has counted, expected is 0 and the divisor becomes 1, so progress reads 0. With
    // 3 of 8 elements read it reads 0.375.
    const float progress =
        static_cast<float>(m_progressCount.load()) / static_cast<float>(expected ? expected : 1);
    return progress > 1.0f ? 1.0f : progress;
}

std::vector<CPersModel*> CPersLoader::TakeModels()
{
    std::vector<CPersModel*> models;
    // Before done this returns an empty vector and leaves m_models to the worker, which may still
    // be pushing into it. A second call after done also returns an empty vector.
    if (IsDone())
    {
        models.swap(m_models);
    }
    return models;
}
