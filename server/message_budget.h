#pragma once
// The per-connection budget of messages a second, across all kinds: a connection sending more
// has the rest of that second's messages dropped (logged once a burst), and one that keeps
// doing so for several seconds in a row is closed (logged). The budget is far above what the
// game's client sends, so only a broken or hostile peer ever meets it. "accept" and "close"
// are the transport's own and never counted.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct MessageBudgetLimits {
    int32_t perSecond = 400;       // messages a connection may send within one second
    int32_t closeAfterSeconds = 5;  // seconds over the budget in a row that close the connection
};

class MessageBudget {
public:
    enum class Verdict {
        Take,       // within the budget
        Drop,       // over it this second: dropped
        DropFirst,  // the first message dropped in a burst: dropped, and worth a log line
        Close,      // over it for too long: close the connection (said once)
    };

    explicit MessageBudget(MessageBudgetLimits limits = {}) : limits_(limits) {}
    void setLimits(const MessageBudgetLimits& limits) { limits_ = limits; }
    const MessageBudgetLimits& limits() const { return limits_; }

    // Counts one message from the connection at nowMs (a millisecond clock that may wrap).
    Verdict judge(int32_t connectionId, uint32_t nowMs);
    // The connection has closed: its counts go.
    void forget(int32_t connectionId) { connections_.erase(connectionId); }
    size_t tracked() const { return connections_.size(); }

private:
    struct Count {
        uint32_t secondStart = 0;
        int32_t inSecond = 0;
        int32_t secondsOver = 0;  // seconds in a row that went over, this one included
        bool overThisSecond = false;
        bool closing = false;
    };
    MessageBudgetLimits limits_;
    std::unordered_map<int32_t, Count> connections_;
};
