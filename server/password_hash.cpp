#include "server/password_hash.h"

#include <sodium.h>

#include <atomic>
#include <cctype>
#include <cstring>

#include "base/debug_output.h"
#include "base/thread_priority.h"
#include "base/word_filter.h"

namespace {
// Argon2id with 19 MiB and two passes (the least that current guidance accepts for it): a
// few tens of milliseconds per hash, run off the game thread. Stored hashes carry their own
// cost; a weaker one is made again at the account's next successful login.
std::atomic<unsigned long long> gHashPasses{2};
std::atomic<size_t> gHashMemory{19u << 20};

bool InitSodium() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string Folded(const char* password) {
    std::string folded(password ? password : "");
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}
}  // namespace

bool IsPasswordHash(const std::string& line) { return line.rfind("$argon2id$", 0) == 0; }

std::string HashPassword(const char* password) { return HashPasswordWithCost(password, gHashPasses.load(), gHashMemory.load()); }

std::string HashPasswordWithCost(const char* password, unsigned long long passes, size_t memory) {
    if (!InitSodium()) return {};
    const std::string folded = Folded(password);
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str_alg(out, folded.data(), folded.size(), passes, memory, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        DebugPrintLine("HashPassword(): out of memory");
        return {};
    }
    return out;
}

bool PasswordMatches(const std::string& line, const char* password) {
    if (!IsPasswordHash(line)) return SameName(line.c_str(), password ? password : "");
    if (!InitSodium()) return false;
    const std::string folded = Folded(password);
    return crypto_pwhash_str_verify(line.c_str(), folded.data(), folded.size()) == 0;
}

bool PasswordNeedsRehash(const std::string& line) {
    if (!IsPasswordHash(line)) return true;
    if (!InitSodium()) return false;
    // -1 (not a hash of these parameters' kind) counts as needing one too.
    return crypto_pwhash_str_needs_rehash(line.c_str(), gHashPasses.load(), gHashMemory.load()) != 0;
}

void SetPasswordHashCostForTests(unsigned long long passes, size_t memory) {
    gHashPasses = passes;
    gHashMemory = memory;
}

size_t PasswordHashMemory() { return gHashMemory.load(); }
unsigned long long PasswordHashPasses() { return gHashPasses.load(); }

PasswordWorker::PasswordWorker(int threads) {
    for (int i = 0; i < (threads > 0 ? threads : 1); ++i) threads_.emplace_back([this] { Run(); });
}

PasswordWorker::~PasswordWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void PasswordWorker::Submit(Request request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(std::move(request));
        ++outstanding_;
    }
    wake_.notify_one();
}

std::vector<PasswordWorker::Result> PasswordWorker::TakeResults() {
    std::vector<Result> taken;
    std::lock_guard<std::mutex> lock(mutex_);
    taken.swap(results_);
    outstanding_ -= static_cast<int32_t>(taken.size());
    return taken;
}

std::vector<PasswordWorker::Result> PasswordWorker::TakeResults(size_t most) {
    std::vector<Result> taken;
    std::lock_guard<std::mutex> lock(mutex_);
    if (results_.size() <= most) {
        taken.swap(results_);
    } else {
        const auto end = results_.begin() + static_cast<std::ptrdiff_t>(most);
        taken.assign(std::make_move_iterator(results_.begin()), std::make_move_iterator(end));
        results_.erase(results_.begin(), end);
    }
    outstanding_ -= static_cast<int32_t>(taken.size());
    return taken;
}

int32_t PasswordWorker::Outstanding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return outstanding_;
}

void PasswordWorker::Run() {
    // Hashing yields the processor to the game thread: a burst of logins must not lengthen
    // the ticks of the players already in (Linux sets the nice value per thread).
    LowerThisThreadsPriority(10);
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (stopping_) return;
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        Result result;
        if (request.job == Job::Check) {
            result.matches = PasswordMatches(request.passwordLine, request.password.c_str());
        } else {
            result.hash = HashPassword(request.password.c_str());
        }
        result.request = std::move(request);
        std::lock_guard<std::mutex> lock(mutex_);
        results_.push_back(std::move(result));
    }
}
