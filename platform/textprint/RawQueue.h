#pragma once
// Where a raw job goes: a print queue of the printing system (CUPS, through
// its library, never a shell), or a file when no queue takes it.
#include <string>

namespace textprint {

struct QueueAnswer {
    enum class Outcome { sent, noDestination, refused };
    Outcome outcome = Outcome::noDestination;
    std::string destination;  // the queue that was asked (its real name when found)
    std::string reason;  // why it refused
};

class RawQueue {
public:
    virtual ~RawQueue() = default;
    // Sends the bytes unchanged (raw format) to the named destination, or to
    // the default one when the name is empty.
    virtual QueueAnswer send(const std::string& destination, const std::string& title, const std::string& bytes) = 0;
};

// The queue in use (CUPS's unless a test installed another).
RawQueue& rawQueue();
// Installs a queue (nullptr: back to CUPS's); returns the previous one.
RawQueue* setRawQueue(RawQueue* queue);

// Writes the job into `folder` (created when missing) under a name made of the
// title and the time, ".prn"; the bytes go to a temporary name first and are
// renamed when complete. Returns the file's path; std::runtime_error naming
// the folder or the file when it cannot be written.
std::string writeJobFile(const std::string& folder, const std::string& title, const std::string& bytes);

}  // namespace textprint
