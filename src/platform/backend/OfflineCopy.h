// What the device keeps to play on while the server cannot be reached: the player as the last
// launch that reached it read them, and the writes made since that still wait for the server, in
// the order they were made. Nothing here reads a record: keys are kept as the server takes them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lockstep {

struct QueuedWrite {
    // The device's order; given by Push.
    int64_t Seq = 0;
    // Sent with the attempts, so the server applies the write at most once however often it
    // goes out under it.
    std::string RequestId;
    std::string ClassName;
    // The record written; for a create, the id it is made under, chosen when it is queued.
    std::string ObjectId;
    nlohmann::json Keys;
    // The own level a new sent copy is of: the copy's id belongs on it once the copy is stored.
    std::string CopyOf;
    // Makes the record rather than changing it.
    bool Create = false;
};

class OfflineCopy {
  public:
    virtual ~OfflineCopy() = default;
    // The player as last kept; null before the first launch that reached the server.
    virtual nlohmann::json Player() const = 0;
    virtual void KeepPlayer(const nlohmann::json& player) = 0;
    // Kept on the device before any attempt to send it.
    virtual QueuedWrite Push(QueuedWrite write) = 0;
    // Oldest first.
    virtual std::vector<QueuedWrite> Waiting() const = 0;
    // The write's keys as they are to be now, under a new request id: it is no longer the
    // write an attempt on its way sent.
    virtual void Replace(int64_t seq, const nlohmann::json& keys, const std::string& requestId) = 0;
    // The write, as `sent` holds it, has reached the server; false (and still waiting) when it
    // was replaced since.
    virtual bool Done(const QueuedWrite& sent) = 0;
};

}  // namespace lockstep
