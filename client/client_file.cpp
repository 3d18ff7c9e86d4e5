/*
 * Joins folder and file name into a path and reads a whole file into a string in 4 KiB chunks. A
 * read error empties the contents and returns false.
 */
#include "client/client_file.h"

#include <cstdio>

std::string ClientFilePath(const std::string& folder, const char* name) {
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

bool ReadClientFile(const std::string& path, std::string& contents) {
    contents.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) contents.clear();
    return !failed;
}
