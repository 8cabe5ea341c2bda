#include "engine/library/SyncClient.h"

#include "util/Log.h"

namespace
{
// Past every state in which changes can be applied.
const int kStateFinished = 5;
} // namespace

CSyncClient::CSyncClient(CEngineServices*, COptions*) {}

CSyncClient::~CSyncClient() = default;

void CSyncClient::HandleMessage(const CMacro&) {}

void CSyncClient::Check()
{
    // No data server is configured, so there is nothing to fetch.
    LogMessage("SyncClient", "No data server configured; data files not updated");
    m_state = kStateFinished;
}

void CSyncClient::Update()
{
    m_state = kStateFinished;
}
