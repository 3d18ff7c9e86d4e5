/*
 * Trailing slashes are trimmed (a lone "/" is kept) and "." becomes empty, so Path adds no "./"
 * prefix.
 */
#include "base/data_folder.h"

DataFolder::DataFolder(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    if (root_ == ".") root_.clear();
}

std::string DataFolder::Path(std::string_view relative) const {
    if (root_.empty()) return std::string(relative);
    std::string path = root_;
    // Only root "/" still ends in a slash here, which avoids "//".
    if (path.back() != '/') path += '/';
    path += relative;
    return path;
}
