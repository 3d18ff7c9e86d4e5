#pragma once
// A fresh folder under the system's temporary folder, removed with its contents at the end.

#include <stdlib.h>

#include <filesystem>
#include <string>

class BrainTempFolder {
public:
    BrainTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wenlow-brain-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~BrainTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BrainTempFolder(const BrainTempFolder&) = delete;
    BrainTempFolder& operator=(const BrainTempFolder&) = delete;
    // With a trailing '/', ready to have a file name appended.
    std::string Path() const { return path_ + "/"; }
    std::string Folder() const { return path_; }

private:
    std::string path_;
};
