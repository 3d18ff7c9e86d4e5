#pragma once
// The guide's messages: a picture of the guide (Vaduv, or the administrators' picture) and a
// text, shown one by one in the guide dialog in the order they were queued.

#include <deque>
#include <string>

inline constexpr const char* kVaduvPicture = "dat\\vaduv1.png";
inline constexpr const char* kAdminPicture = "dat\\vaduv2.png";

struct GuideMessage {
    std::string picture;
    std::string text;
    bool done = false;
};

class GuideQueue {
public:
    void queue(const std::string& picture, const std::string& text) { messages_.push_back({picture, text, false}); }
    // The guide says text, with Vaduv's picture.
    void say(const std::string& text) { queue(kVaduvPicture, text); }
    // Forgets the messages already dismissed.
    void retireDone();
    bool empty() const { return messages_.empty(); }
    size_t size() const { return messages_.size(); }
    GuideMessage* first() { return messages_.empty() ? nullptr : &messages_.front(); }
    const std::deque<GuideMessage>& messages() const { return messages_; }
    void clear() { messages_.clear(); }

private:
    std::deque<GuideMessage> messages_;
};
