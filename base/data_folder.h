#pragma once
// The folder that a program's data-file names are resolved against. An empty root stands
// for the working directory, so names stay relative as they are written.

#include <string>
#include <string_view>

class DataFolder {
public:
    DataFolder() = default;
    explicit DataFolder(std::string root);

    // root/relative, or relative itself when the root is empty.
    std::string Path(std::string_view relative) const;
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};
