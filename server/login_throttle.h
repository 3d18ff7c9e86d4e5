#pragma once
// Slows password guessing down. Every refused password counts against the account and
// against the address it came from; after a few free failures each further attempt must
// wait, twice as long after every failure up to a cap. A login that succeeds clears its
// account's count (not its address's, so one good account does not buy more guesses at
// others). Counts are forgotten an hour after their last failure.

#include <cstdint>
#include <string>
#include <unordered_map>

struct LoginThrottleSettings {
    int32_t freeAccountFailures = 3;
    int32_t freeAddressFailures = 10;
    uint32_t firstDelayMs = 1000;
    uint32_t maxDelayMs = 5 * 60 * 1000;
    uint32_t forgetAfterMs = 60 * 60 * 1000;
};

class LoginThrottle {
public:
    explicit LoginThrottle(LoginThrottleSettings settings = {}) : settings_(settings) {}

    // Milliseconds until a login for the account (its user-file key) from the address may
    // be checked; 0 when it may be checked now.
    uint32_t WaitBefore(const std::string& account, uint32_t address, uint32_t now);
    // A refused password; returns the account's failures so far.
    int32_t Failed(const std::string& account, uint32_t address, uint32_t now);
    void Succeeded(const std::string& account);

    size_t Tracked() const { return accounts_.size() + addresses_.size(); }

private:
    struct Failures {
        int32_t count = 0;
        uint32_t last = 0;       // clock of the last failure
        uint32_t openAt = 0;     // no check before this clock
    };
    uint32_t Delay(int32_t count, int32_t free) const;
    bool Forgotten(const Failures& failures, uint32_t now) const;
    void Forget(uint32_t now);

    LoginThrottleSettings settings_;
    std::unordered_map<std::string, Failures> accounts_;
    std::unordered_map<uint32_t, Failures> addresses_;
    uint32_t nextSweep_ = 0;
};

// "a.b.c.d" of an IPv4 address in host order; "unknown" for 0.
std::string AddressText(uint32_t address);
