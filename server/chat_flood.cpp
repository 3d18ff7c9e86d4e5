#include "server/chat_flood.h"

#include <algorithm>

namespace {
// Whether a comes before b on a clock that wraps (differences under half its range).
bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }
}  // namespace

uint32_t ChatFloodGuard::muteLeft(uint32_t nowMs) const {
    return muted_ && Before(nowMs, mutedUntil_) ? mutedUntil_ - nowMs : 0;
}

ChatFloodGuard::Verdict ChatFloodGuard::judge(std::string_view line, uint32_t nowMs, const ChatFloodLimits& limits) {
    if (muteLeft(nowMs) > 0) return Verdict::Muted;
    muted_ = false;

    repeats_ = line == lastLine_ ? repeats_ + 1 : 1;
    lastLine_.assign(line);
    newest_ = (newest_ + 1) % ChatFloodLimits::kMostLines;
    sentAt_[static_cast<size_t>(newest_)] = nowMs;
    sent_ = std::min(sent_ + 1, ChatFloodLimits::kMostLines);

    // The lines sent within the window, this one included.
    const uint32_t window = static_cast<uint32_t>(std::max(limits.seconds, 0)) * 1000u;
    int recent = 0;
    for (int i = 0; i < sent_; ++i) {
        const int index = (newest_ - i + ChatFloodLimits::kMostLines) % ChatFloodLimits::kMostLines;
        if (nowMs - sentAt_[static_cast<size_t>(index)] >= window) break;
        ++recent;
    }
    const int mostLines = std::clamp(limits.lines, 1, ChatFloodLimits::kMostLines - 1);
    if (recent <= mostLines && (limits.repeats <= 0 || repeats_ <= limits.repeats)) return Verdict::Speak;

    muted_ = true;
    mutedUntil_ = nowMs + static_cast<uint32_t>(std::max(limits.muteSeconds, 1)) * 1000u;
    // A new start after the mute: neither the flood nor the repeated line counts against it.
    sent_ = 0;
    repeats_ = 0;
    lastLine_.clear();
    return Verdict::MutedNow;
}
