#pragma once
// The Gazette: the administrators' articles, newest first, at most six, kept in
// "gazette.dat" and written whole after every change.
//
// File layout: "0.340000" (the version), then per article its number, author, date and body
// on four lines, then "1000". The file is read line by line, so a line break inside a text
// would shift every later field: texts are stored with each line break (CR, LF or CR LF)
// turned into a blank when they enter the Gazette. A line longer than 2989 characters is
// cut there when read, and bodies are kept to 2989 characters so they always read back
// whole and their "gazettePage" stays within one message.

#include <cstdint>
#include <deque>
#include <string>

inline constexpr int kGazetteArticles = 6;
inline constexpr int kGazetteLineLength = 2989;
inline constexpr int32_t kGazetteEndNumber = 1000;  // ends the article list in the file
inline constexpr const char* kGazetteFileName = "gazette.dat";

struct GazetteArticle {
    int32_t number = 0;  // the writer's choice; the client shows it as the article's icon
    std::string date;    // MM/DD/YY, when last written
    std::string author;  // the writing administrator's display name
    std::string body;
};

class GazetteStore {
public:
    explicit GazetteStore(std::string path = kGazetteFileName) : path_(std::move(path)) {}

    // Reads the file (a missing file is an empty Gazette). Returns false when it cannot be opened.
    bool Load();
    // Replaces the file atomically. Returns false (and logs) when it cannot be written.
    bool Save() const;
    std::string FileText() const;
    // Reads file text into an empty Gazette.
    void LoadText(const std::string& text);

    // Writes an article: position below 0 makes a new one at the front (the oldest beyond six
    // drops out); otherwise the article at that position is rewritten in place. Returns false
    // when there is no article at that position, or when number is the list end marker 1000
    // (such an article, and every one after it, would be lost at the next start).
    bool Write(int32_t position, int32_t number, const std::string& author, const std::string& date,
               const std::string& body);

    const std::deque<GazetteArticle>& Articles() const { return articles_; }
    int Count() const { return static_cast<int>(articles_.size()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::deque<GazetteArticle> articles_;
};

// A text as the Gazette stores it: line breaks turned into blanks, cut to limit characters.
std::string GazetteText(const std::string& text, size_t limit = kGazetteLineLength);
