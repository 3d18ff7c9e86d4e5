#pragma once
// Builds user files of the current and of older layouts for the server tests.

#include <map>
#include <string>
#include <utility>

struct UserFileFields {
    std::string version = "0.340000";
    int userId = 500;
    int level = 0;
    std::string name;
    std::string password;  // written as it stands (a plain password)
    std::string displayName = "NONE";
    int money = 0;
    int minutes = 0;
    std::map<int, std::pair<int, int>> items;  // slot -> (kind, grade)
    bool occupiedPet = false;                  // slot 0 holds a pet
    bool savedDesign = false;                  // design slot 2 holds a design in the book (id 44)
    std::string banTime = "2000 1 1 6 0 0 0 0";
    int banFlag = 0;
    int friends[25] = {};
    int ignored[25] = {};
};

// A design block: owner, header, name, one body part, end.
inline std::string DesignBlock(const std::string& name, int marker, bool withFlags = true) {
    return "0\n" + std::to_string(marker) + " 1.000000 1.000000 1.000000 0\n" + name + "\n" +
           (withFlags ? "7 0 0 0 1.000000 0.000000 1.000000 0\n" : "7 0 0 0 1.000000 0.000000 1.000000\n") + "0\n";
}

inline std::string UserFile(const UserFileFields& account) {
    const bool old = account.version != "0.340000";
    const bool flags = !old;  // part lines carry flags from 0.33
    std::string text = account.version + "\n" + std::to_string(account.userId) + " " + std::to_string(account.level) + "\n";
    text += account.name + "\n" + account.password + "\n";
    const double v = std::stod(account.version);
    if (v >= 0.23) text += account.displayName + "\n";
    text += v >= 0.25 ? std::to_string(account.money) + " " + std::to_string(account.minutes) + "\n"
                      : std::to_string(account.money) + "\n";
    for (int pet = 0; pet < 5; ++pet) {
        const bool occupied = pet == 0 && account.occupiedPet;
        text += DesignBlock(occupied ? "Walker" : "EMPTY", -1, flags);
        text += "0.000000 0.000000 0.000000 0.000000\n";
        text += occupied ? "0.000000 30.000000 0.000000 0.000000 128 128 128 0\n"
                         : "-1.000000 30.000000 0.000000 0.000000 0 0 0 0\n";
        for (int i = 0; i < 3; ++i) text += "0 2020 1 1 3 0 0 0 0\n";
    }
    for (int slot = 0; slot < 8; ++slot) {
        if (slot == 2 && account.savedDesign) {
            text += "44\n" + DesignBlock("Drawn", 2, flags);
            continue;
        }
        text += (slot == 0 && old ? "77" : "-1") + std::string("\n");
        text += DesignBlock(slot == 0 && old ? "OldDesign" : "EMPTY", slot == 0 && old ? 0 : -1, flags);
    }
    for (int slot = 0; slot < 35; ++slot) {
        const auto found = account.items.find(slot);
        const int kind = found == account.items.end() ? 0 : found->second.first;
        const int grade = found == account.items.end() ? 0 : found->second.second;
        text += std::to_string(kind) + " " + std::to_string(grade) + " 0\n";
    }
    text += account.banTime + "\n" + std::to_string(account.banFlag) + "\n";
    if (v >= 0.21) text += "2000 1 1 6 0 0 0 0\n0\n";
    for (const int* list : {account.friends, account.ignored}) {
        for (int i = 0; i < 25; ++i) text += std::to_string(list[i]) + " ";
        text += "\n";
    }
    return text;
}

// An administrator's account (level 1) with a plain password.
inline std::string AdministratorFile(const std::string& name, const std::string& password, int userId) {
    UserFileFields account;
    account.name = name;
    account.password = password;
    account.level = 1;
    account.userId = userId;
    return UserFile(account);
}

// A date n minutes from now in the user file's eight-number form (UTC).
std::string DateFromNow(int minutes);
