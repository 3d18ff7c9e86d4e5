#pragma once
// The tutorial flags: one character per guide tip, 'a' not yet shown, 'i' shown, kept in
// "tutorialState.dat" in the working directory so that each tip is shown once per
// installation. Deleting the file brings every tip back.

#include <string>
#include <string_view>

class TutorialFlags {
public:
    static constexpr int kCount = 200;
    static constexpr const char* kFileName = "tutorialState.dat";

    TutorialFlags() : flags_(kCount, 'a') {}

    // The flags of a file's contents: its first word, kept where it is made of 'a' and 'i';
    // anything short, damaged or missing counts as 'a' (not yet shown).
    static std::string Parse(std::string_view contents);

    // Reads the file in folder (the working directory when empty); a missing file leaves all
    // flags unshown.
    void read(const std::string& folder = {});
    // Replaces the file (written beside it and renamed); false and a log line on failure.
    bool write(const std::string& folder = {}) const;

    bool shown(int flag) const { return flag >= 0 && flag < kCount && flags_[flag] == 'i'; }
    void markShown(int flag) {
        if (flag >= 0 && flag < kCount) flags_[flag] = 'i';
    }
    const std::string& text() const { return flags_; }

private:
    std::string flags_;
};

// A guide tip and the flag that marks it shown.
struct TutorialTip {
    int flag;
    const char* text;
};
