#pragma once
// Design-sale credits that wait for their designer to come online, kept in
// "designCredits.dat" so that a restart or a crash loses none of them.
//
// A sale's credit is written before the files queued with it (FileWriter::WriteFirst), so a
// crash just after a sale leaves the credit in the file. A credit paid to a designer leaves
// the file only once the designer's user file holding the money is on disk: a crash between
// the two writes pays it again at the next login rather than losing it.
//
// File layout: "0.340000", then one line "USERID AMOUNT" per credit, then "0".

#include <cstdint>
#include <map>
#include <string>

class FileWriter;

inline constexpr const char* kDesignCreditsFileName = "designCredits.dat";

class DesignCredits {
public:
    struct Credit {
        int32_t userId = 0;
        int32_t amount = 0;
        std::string paidInto;  // the user file the credit was added to; "" while unpaid
    };

    DesignCredits(FileWriter& files, std::string path);
    // Reads the file (a missing file holds no credits; a damaged one keeps what was read
    // whole, with a log line). Returns the credits, each under its number.
    const std::map<int64_t, Credit>& Load();
    // A new credit, written at once; returns its number.
    int64_t Add(int32_t userId, int32_t amount);
    // The credit was added to the money in the user file queued at userFile.
    void Paid(int64_t number, const std::string& userFile);
    // Drops the paid credits whose user files are on disk, and rewrites the file if any went.
    void Settle();
    const std::map<int64_t, Credit>& Entries() const { return credits_; }

private:
    void WriteFile();

    FileWriter& files_;
    std::string path_;
    std::map<int64_t, Credit> credits_;
    int64_t next_ = 1;
};
