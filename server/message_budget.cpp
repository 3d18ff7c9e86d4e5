/*
 * Limits each connection's messages in one-second windows: up to perSecond are taken, and the
 * first extra message of a second gives DropFirst when a burst starts. Consecutive over-limit
 * seconds reaching closeAfterSeconds mark the connection closing, after which every message drops.
 */
#include "server/message_budget.h"

MessageBudget::Verdict MessageBudget::judge(int32_t connectionId, uint32_t nowMs) {
    auto [entry, fresh] = connections_.try_emplace(connectionId);
    Count& count = entry->second;
    if (fresh) count.secondStart = nowMs;
    if (count.closing) return Verdict::Drop;

    // Unsigned subtraction stays right across the millisecond counter's wraparound.
    const uint32_t elapsed = nowMs - count.secondStart;
    if (elapsed >= 1000) {
        // A new second; a second without going over ends the burst.
        const bool consecutive = elapsed < 2000 && count.overThisSecond;
        if (!consecutive) count.secondsOver = 0;
        // Example: start 0 and now 1500 move the start to 1000, while now 2500 restarts at 2500
        // and ends any burst.
        count.secondStart = elapsed < 2000 ? count.secondStart + 1000 : nowMs;
        count.inSecond = 0;
        count.overThisSecond = false;
    }
    if (++count.inSecond <= limits_.perSecond) return Verdict::Take;

    // Only the first excess message of a second counts toward the burst.
    if (count.overThisSecond) return Verdict::Drop;
    count.overThisSecond = true;
    const bool burstStarts = count.secondsOver == 0;
    ++count.secondsOver;
    if (limits_.closeAfterSeconds > 0 && count.secondsOver >= limits_.closeAfterSeconds) {
        count.closing = true;
        return Verdict::Close;
    }
    return burstStarts ? Verdict::DropFirst : Verdict::Drop;
}
