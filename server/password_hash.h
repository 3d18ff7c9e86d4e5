#pragma once
// Account passwords: the user file keeps a salted Argon2id hash of the password folded to
// lower case, so the comparison stays case-insensitive. Hashing and checking cost a few
// milliseconds each, so the server runs them on a worker thread (PasswordWorker).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Whether a password line holds a hash made by HashPassword (anything else is an old
// plain password).
bool IsPasswordHash(const std::string& line);
// The hash line of a password (folded to lower case first); empty when hashing failed.
std::string HashPassword(const char* password);
// Whether password matches the line: a hash is checked with the folded password; a plain
// password is compared ignoring case.
bool PasswordMatches(const std::string& line, const char* password);

// Runs password checks and hashes in order on one thread. Results are collected on the
// game thread with TakeResults.
class PasswordWorker {
public:
    enum class Job { Check, Hash };
    struct Request {
        Job job = Job::Check;
        uint64_t serial = 0;  // the ServerPlayer the result belongs to
        int32_t connectionId = 0;
        std::string passwordLine;  // Check: the stored line
        std::string password;      // the typed password
    };
    struct Result {
        Request request;
        bool matches = false;  // Check
        std::string hash;      // Hash: the new line (empty when hashing failed)
    };

    PasswordWorker();
    ~PasswordWorker();
    PasswordWorker(const PasswordWorker&) = delete;
    PasswordWorker& operator=(const PasswordWorker&) = delete;

    void Submit(Request request);
    std::vector<Result> TakeResults();
    // The oldest results, at most most of them; the rest wait for the next call.
    std::vector<Result> TakeResults(size_t most);
    // Requests submitted and not yet taken as results.
    int32_t Outstanding() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    std::vector<Result> results_;
    int32_t outstanding_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};
