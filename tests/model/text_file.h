#pragma once
// Temporary files for the reader and writer tests.

#include <cstdio>
#include <string>
#include <string_view>

// An anonymous temporary file holding text, positioned at its start.
class TextFile {
public:
    explicit TextFile(std::string_view text = {}) : file_(std::tmpfile()) {
        if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
        std::rewind(file_);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile() { std::fclose(file_); }

    FILE* get() const { return file_; }

    // Everything written so far; leaves the file positioned at its start.
    std::string Contents() const {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
        std::rewind(file_);
        return text;
    }

    // The rest of the file from the current position.
    std::string Rest() const {
        std::string text;
        int c;
        while ((c = std::fgetc(file_)) != EOF) text.push_back(static_cast<char>(c));
        return text;
    }

private:
    FILE* file_;
};

inline std::string SourcePath(const std::string& relative) { return std::string(WENLOW_SOURCE_DIR) + "/" + relative; }
