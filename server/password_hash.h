#pragma once
// Account passwords: the user file keeps a salted Argon2id hash of the password folded to
// lower case, so the comparison stays case-insensitive. Hashing and checking cost tens of
// milliseconds and 19 MiB each, so the server runs them on a few worker threads
// (PasswordWorker): the number of threads bounds the hashes in flight, and with them the
// memory a burst of logins takes.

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
// The same with another cost (tests and benchmarks make the weaker lines of older servers).
std::string HashPasswordWithCost(const char* password, unsigned long long passes, size_t memory);
// Whether password matches the line: a hash is checked with the folded password; a plain
// password is compared ignoring case.
bool PasswordMatches(const std::string& line, const char* password);
// Whether a password line should be made again at the next successful login: a plain
// password, or a hash made with less memory or fewer passes than HashPassword uses now.
bool PasswordNeedsRehash(const std::string& line);
// Lowers (or raises) the cost of every hash made from now on in this process, for tests and
// the fuzzer, whose throw-away accounts need no protection and which would otherwise spend
// most of their time hashing. The servers never call it.
void SetPasswordHashCostForTests(unsigned long long passes, size_t memory);
// The memory (bytes) and passes of every hash HashPassword makes.
size_t PasswordHashMemory();
unsigned long long PasswordHashPasses();

// Runs password checks and hashes on `threads` threads, taking requests in the order they
// came; at most `threads` run at once. Results are collected on the game thread with
// TakeResults, in the order they finished.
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

    // Two threads unless told otherwise (at least one).
    explicit PasswordWorker(int threads = 2);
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
    std::vector<std::thread> threads_;
};
