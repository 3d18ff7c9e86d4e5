/*
 * Keeps failure counts per account name and per address, each with the clock of its last failure
 * and the clock before which no new check may happen. Failed raises both counts and sets each
 * one's wait from Delay, with its own number of free failures. WaitBefore first lets Forget sweep
 * quiet entries, at most once a minute, and then reports the longer remaining wait of the two.
 * Succeeded removes only the account's entry.
 */
#include "server/login_throttle.h"

#include <cstdio>
#include <iterator>

namespace {
// Clock values are milliseconds that wrap; differences are taken unsigned.
uint32_t Remaining(uint32_t openAt, uint32_t now) {
    // The difference is read as signed so a wrapped clock still works: openAt 5 with now
    // 4294967295 gives 6 ms left, and a past openAt gives 0.
    const int32_t left = static_cast<int32_t>(openAt - now);
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}
}  // namespace

uint32_t LoginThrottle::Delay(int32_t count, int32_t free) const {
    if (count <= free) return 0;
    uint64_t delay = settings_.firstDelayMs;
    // With the defaults, the 4th account failure waits 1 s, the 5th 2 s, the 6th 4 s, doubling
    // until 300000 ms caps it; the 64-bit value and the cap check keep the doubling from
    // overflowing.
    for (int32_t extra = count - free - 1; extra > 0 && delay < settings_.maxDelayMs; --extra) delay *= 2;
    return delay < settings_.maxDelayMs ? static_cast<uint32_t>(delay) : settings_.maxDelayMs;
}

bool LoginThrottle::Forgotten(const Failures& failures, uint32_t now) const {
    return now - failures.last >= settings_.forgetAfterMs;
}

uint32_t LoginThrottle::WaitBefore(const std::string& account, uint32_t address, uint32_t now) {
    Forget(now);
    uint32_t wait = 0;
    if (const auto found = accounts_.find(account); found != accounts_.end() && !Forgotten(found->second, now)) {
        wait = Remaining(found->second.openAt, now);
    }
    if (const auto found = addresses_.find(address); found != addresses_.end() && !Forgotten(found->second, now)) {
        const uint32_t addressWait = Remaining(found->second.openAt, now);
        if (addressWait > wait) wait = addressWait;
    }
    return wait;
}

int32_t LoginThrottle::Failed(const std::string& account, uint32_t address, uint32_t now) {
    const auto count = [&](Failures& failures, int32_t free) {
        // An entry quiet for forgetAfterMs starts again from zero, so old failures never add to a
        // new wait.
        if (Forgotten(failures, now)) failures = Failures{};
        ++failures.count;
        failures.last = now;
        failures.openAt = now + Delay(failures.count, free);
        return failures.count;
    };
    if (address != 0) count(addresses_[address], settings_.freeAddressFailures);  // 0: not known
    return count(accounts_[account], settings_.freeAccountFailures);
}

void LoginThrottle::Succeeded(const std::string& account) { accounts_.erase(account); }

void LoginThrottle::Forget(uint32_t now) {
    // Now and then, drop what has been quiet long enough, so the tables stay small.
    if (static_cast<int32_t>(now - nextSweep_) < 0) return;
    nextSweep_ = now + 60 * 1000;
    const auto sweep = [&](auto& table) {
        for (auto it = table.begin(); it != table.end();) {
            // erase returns the next element, so the loop advances either way without touching a
            // removed entry.
            it = Forgotten(it->second, now) ? table.erase(it) : std::next(it);
        }
    };
    sweep(accounts_);
    sweep(addresses_);
}

std::string AddressText(uint32_t address) {
    if (address == 0) return "unknown";
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 255, (address >> 8) & 255,
                  address & 255);
    return text;
}
