#pragma once
// "npHistory.dat": the last account name on line 1 and an empty line 2. An older file may
// hold a password on line 2, which is still read. The password is never written.

#include <string>
#include <string_view>

struct LoginHistory {
    static constexpr const char* kFileName = "npHistory.dat";

    std::string name;
    std::string password;

    // The two lines of a file's contents, each without its line break ("\n", "\r\n" or a lone
    // "\r"), keeping only letters and digits and at most the field's length (25 and 8).
    static LoginHistory Parse(std::string_view contents);
    // A missing or unreadable file gives empty texts.
    static LoginHistory Read(const std::string& folder = {});
    // Writes the name and an empty second line (written beside the file and renamed).
    static bool Write(const std::string& name, const std::string& folder = {});
};
