#pragma once
// The chat flood limit of one player: more than so many lines within a few seconds, or the
// same line again and again, mutes the speaker for a while. The server checks every line a
// player sends in chat (commands included) except an administrator's.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ChatFloodLimits {
    static constexpr int kMostLines = 32;  // the window the guard can remember

    int lines = 5;        // at most this many lines ...
    int seconds = 5;      // ... within this many seconds
    int repeats = 3;      // at most this many identical lines in a row
    int muteSeconds = 30;  // how long a flooding speaker stays muted
};

class ChatFloodGuard {
public:
    enum class Verdict {
        Speak,     // the line goes out
        MutedNow,  // this line crossed a limit: the speaker is muted from now on
        Muted,     // the speaker is still muted: the line is dropped
    };

    // Judges a line sent at nowMs (a millisecond clock that may wrap).
    Verdict judge(std::string_view line, uint32_t nowMs, const ChatFloodLimits& limits);
    // Milliseconds of mute left at nowMs; 0 when the speaker may speak.
    uint32_t muteLeft(uint32_t nowMs) const;

private:
    std::array<uint32_t, ChatFloodLimits::kMostLines> sentAt_{};  // a ring of the newest lines' times
    int sent_ = 0;     // lines in the ring, at most kMostLines
    int newest_ = -1;  // ring index of the newest
    std::string lastLine_;
    int repeats_ = 0;  // identical lines in a row, the last included
    bool muted_ = false;
    uint32_t mutedUntil_ = 0;
};
