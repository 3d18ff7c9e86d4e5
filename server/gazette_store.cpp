/*
 * Keeps the Gazette's article list in memory and moves it to and from its line-based file. Load
 * reads the whole file and hands the text to LoadText, which walks it with LineReader: a version
 * line, then number, author, date and body groups until the end marker, a bad number, a short
 * group or six articles. FileText writes the same layout with every text passed through
 * GazetteText, and Save writes that text through WriteFileAtomically. Write is where articles
 * change, and it also passes every text through GazetteText, so no stored field holds a line break
 * that would shift the fields read after it.
 */
#include "server/gazette_store.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/atomic_file.h"
#include "base/debug_output.h"

namespace {

// Splits file text into lines, each cut to the Gazette's line length; the line end (LF, with
// any CR before it) is removed.
class LineReader {
public:
    explicit LineReader(const std::string& text) : text_(text) {}
    bool Next(std::string& line) {
        // The reader is done once the position passes the last character; a text ending in LF
        // therefore yields no extra empty line.
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string::npos) end = text_.size();
        size_t stop = end;
        while (stop > pos_ && text_[stop - 1] == '\r') --stop;
        // A line longer than kGazetteLineLength keeps only its first characters, but the reader
        // still moves past the whole line, so the next field stays in step.
        line.assign(text_, pos_, std::min(stop - pos_, static_cast<size_t>(kGazetteLineLength)));
        // Skips the LF; for a last line without one this lands one past the text, which the check
        // at the top still stops.
        pos_ = end + 1;
        return true;
    }

private:
    // Held by reference: the text given to the constructor must outlive the reader.
    const std::string& text_;
    size_t pos_ = 0;
};

bool ParseNumber(const std::string& line, int32_t& value) {
    const char* start = line.c_str();
    char* end = nullptr;
    const long parsed = std::strtol(start, &end, 10);
    // A line with no digits is not a number; strtol skips leading blanks, so "  12" reads as 12.
    if (end == start) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Only trailing blanks may follow the digits: "12 " gives 12 while "12x" fails, as does a
    // value outside int32.
    if (*end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

}  // namespace

std::string GazetteText(const std::string& text, size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit));
    // Stops once limit characters are out, so a 5000-character body keeps its first 2989.
    for (size_t i = 0; i < text.size() && out.size() < limit; ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one break
        out += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return out;
}

void GazetteStore::LoadText(const std::string& text) {
    articles_.clear();
    LineReader reader(text);
    std::string line;
    // An empty text leaves the Gazette empty.
    if (!reader.Next(line)) return;  // the version line; every layout so far reads the same
    // Articles past the sixth are never read, so a file holding more keeps only the first six.
    while (static_cast<int>(articles_.size()) < kGazetteArticles && reader.Next(line)) {
        GazetteArticle article;
        // A bad number ends reading but keeps every article read before it.
        if (!ParseNumber(line, article.number)) {
            DebugPrintLine("Gazette: \"%s\" is not an article number; the rest of %s is ignored", line.c_str(),
                           path_.c_str());
            return;
        }
        // The end marker stops reading; anything after it is ignored.
        if (article.number == kGazetteEndNumber) return;
        // An article cut short by the end of the file is dropped entirely rather than kept with
        // empty fields.
        if (!reader.Next(article.author) || !reader.Next(article.date) || !reader.Next(article.body)) {
            DebugPrintLine("Gazette: %s ends inside an article; it is dropped", path_.c_str());
            return;
        }
        articles_.push_back(std::move(article));
    }
}

bool GazetteStore::Load() {
    std::ifstream file(path_, std::ios::binary);
    if (!file) {
        // A missing or unreadable file leaves an empty Gazette rather than the previous list.
        articles_.clear();
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LoadText(text);
    return true;
}

std::string GazetteStore::FileText() const {
    char line[64];
    // "%f" of 0.34 writes "0.340000", the version line LoadText reads and skips.
    std::snprintf(line, sizeof line, "%f\n", 0.34);
    std::string out = line;
    for (const GazetteArticle& article : articles_) {
        std::snprintf(line, sizeof line, "%d\n", article.number);
        out += line;
        out += GazetteText(article.author) + "\n";
        out += GazetteText(article.date) + "\n";
        out += GazetteText(article.body) + "\n";
    }
    // The end marker is written even for an empty list, so the file always reads back with a clean
    // end.
    std::snprintf(line, sizeof line, "%d\n", kGazetteEndNumber);
    out += line;
    return out;
}

bool GazetteStore::Save() const {
    if (!WriteFileAtomically(path_, FileText())) {
        DebugPrintLine("Gazette: could not write %s", path_.c_str());
        return false;
    }
    return true;
}

bool GazetteStore::Write(int32_t position, int32_t number, const std::string& author, const std::string& date,
                         const std::string& body) {
    if (number == kGazetteEndNumber) {
        // Storing 1000 as a number would make the next load stop at this article, losing it and
        // everything after it.
        DebugPrintLine("Gazette: article number %d is the list's end marker; the article is not stored", number);
        return false;
    }
    GazetteArticle* article = nullptr;
    if (position < 0) {
        // A new article goes to the front and the list is trimmed from the back: with six stored,
        // the insert makes seven and the oldest, now at index 6, drops out.
        articles_.emplace_front();
        while (static_cast<int>(articles_.size()) > kGazetteArticles) articles_.pop_back();
        article = &articles_.front();
    } else if (position < static_cast<int32_t>(articles_.size())) {
        article = &articles_[static_cast<size_t>(position)];
    } else {
        return false;
    }
    article->number = number;
    // Every field is passed through GazetteText here, so FileText's lines and LineReader's reads
    // always agree on where each field ends.
    article->body = GazetteText(body);
    article->author = GazetteText(author);
    article->date = GazetteText(date);
    return true;
}
