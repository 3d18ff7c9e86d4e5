/*
 * Keeps the waiting design-sale credits in memory under rising numbers and mirrors them to a text
 * file. Load reads the file at start and Add rewrites it at once. Paid records which user file
 * took a credit, and Settle drops the paid credits whose file FileWriter::Pending no longer
 * reports, rewriting the file.
 */
#include "server/design_credits.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/debug_output.h"
#include "server/file_writer.h"

DesignCredits::DesignCredits(FileWriter& files, std::string path) : files_(files), path_(std::move(path)) {}

const std::map<int64_t, DesignCredits::Credit>& DesignCredits::Load() {
    credits_.clear();
    std::ifstream in(path_);
    if (!in) return credits_;
    std::string line;
    // The first line is the version header and is skipped unread; an empty file yields no credits.
    if (!std::getline(in, line)) return credits_;
    bool ended = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int64_t userId = 0, amount = 0;
        // A line that doesn't start with a number stops reading, as does a zero user id. Only the
        // zero end marker counts as a whole file.
        if (!(fields >> userId)) break;
        if (userId == 0) {
            ended = true;
            break;
        }
        if (!(fields >> amount)) break;
        if (userId < 0 || userId > INT32_MAX || amount <= 0 || amount > INT32_MAX) {
            DebugPrintLine("DesignCredits: %s: a credit of %lld for user %lld dropped", path_.c_str(),
                           static_cast<long long>(amount), static_cast<long long>(userId));
            continue;
        }
        // Numbers continue from next_, so later Add calls never reuse a loaded number.
        credits_[next_++] = Credit{static_cast<int32_t>(userId), static_cast<int32_t>(amount), {}};
    }
    if (!ended) DebugPrintLine("DesignCredits: %s ends early; %zu credits read", path_.c_str(), credits_.size());
    if (!credits_.empty()) DebugPrintLine("DesignCredits: %zu design-sale credits wait for their designers", credits_.size());
    return credits_;
}

int64_t DesignCredits::Add(int32_t userId, int32_t amount) {
    const int64_t number = next_++;
    credits_[number] = Credit{userId, amount, {}};
    WriteFile();
    return number;
}

void DesignCredits::Paid(int64_t number, const std::string& userFile) {
    const auto found = credits_.find(number);
    if (found != credits_.end()) found->second.paidInto = userFile;
}

void DesignCredits::Settle() {
    bool dropped = false;
    std::string ignored;
    for (auto it = credits_.begin(); it != credits_.end();) {
        if (!it->second.paidInto.empty() && !files_.Pending(it->second.paidInto, ignored)) {
            it = credits_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    if (dropped) WriteFile();
}

void DesignCredits::WriteFile() {
    std::string text = "0.340000\n";
    char line[32];
    for (const auto& [number, credit] : credits_) {
        // Numbers aren't written, so a reload renumbers the credits in file order.
        std::snprintf(line, sizeof line, "%d %d\n", credit.userId, credit.amount);
        text += line;
    }
    text += "0\n";
    files_.WriteFirst(path_, std::move(text));
}
