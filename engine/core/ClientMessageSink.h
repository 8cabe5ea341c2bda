#pragma once

class CClientMessage;

// Where the playbacks send their records for the remote clients: the client
// registry of the UDP server. An answer (attribute not 0) goes back to the
// record's own address, a notification to every registered client.
class CClientMessageSink
{
public:
    virtual ~CClientMessageSink() = default;
    virtual void Broadcast(const CClientMessage& message) = 0;
};
