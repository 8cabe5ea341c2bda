#pragma once

#include "engine/core/ConditionVariable.h"

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CColourManager;
class CGoboManager;
class CPersModel;
struct SDL_Thread;

// Reads the models of one manufacturer's file on a thread of its own.
// The worker touches nothing of the engine tree: the models it builds have
// no parent until the engine thread takes them (TakeModels) and hands them
// to the manufacturer. Progress and the done flag are atomics; a waiting
// engine thread is woken through the condition.
class CPersLoader
{
public:
    // Models with more cells of their own than this are unusual enough to
    // be mentioned in the log; they are kept.
    static const uint32_t kMaxModelCells = 10;

    // label is the manufacturer's; its element is matched ignoring case.
    CPersLoader(CColourManager* colourManager, CGoboManager* goboManager, const boost::filesystem::path& path,
                const std::string& label);
    // Stops the worker, waits for it and deletes what was not taken.
    ~CPersLoader();
    CPersLoader(const CPersLoader&) = delete;
    CPersLoader& operator=(const CPersLoader&) = delete;

    bool IsStarted() const { return m_thread != nullptr; }
    bool IsDone() const { return m_done.load(std::memory_order_acquire); }
    // Waits at most about timeoutMs for the worker to finish; true when done.
    bool WaitDone(uint32_t timeoutMs);
    // The fraction of the manufacturer's model elements read so far.
    float GetProgress() const;
    // The parsed models, once done; the caller owns them afterwards.
    std::vector<CPersModel*> TakeModels();

    static int ThreadEntry(void* loader);

private:
    void Run();
    void Parse();

    CColourManager* m_colourManager;
    CGoboManager* m_goboManager;
    boost::filesystem::path m_path;
    std::string m_label;
    std::vector<CPersModel*> m_models;
    std::atomic<uint32_t> m_expectedCount{0};
    std::atomic<uint32_t> m_progressCount{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    CConditionVariable m_doneCondition;
    SDL_Thread* m_thread = nullptr;
};
