#pragma once
// The account names of the players logged in or logging in, by the two keys of the lenient
// name comparison (the name folded to lower case, and the name with look-alike characters
// mapped, then folded): a name is the same as an online one exactly when one of its keys
// is here. A key may outlive its player (a refused or cleared login); a caller that gets a
// hit checks the players themselves and forgets the name when none has it.

#include <string>
#include <unordered_set>

class OnlineNames {
public:
    void Add(const char* name);
    void Forget(const char* name);
    bool MayContain(const char* name) const;
    size_t Size() const { return plain_.size(); }

private:
    std::unordered_set<std::string> plain_;
    std::unordered_set<std::string> mapped_;
};
