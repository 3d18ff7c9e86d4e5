#pragma once
// A fresh folder under the system's temporary folder, removed with its contents at the end.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wenlow-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("TempFolder: mkdtemp");
            std::abort();
        }
        folder_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // With a trailing '/', ready to have a file name appended.
    std::string Path() const { return folder_.string() + "/"; }

private:
    std::filesystem::path folder_;
};
