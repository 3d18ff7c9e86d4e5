/*
 * Keeps both keys of every name in two sets; a lookup hits when either key matches.
 */
#include "server/online_names.h"

#include "base/word_filter.h"

// Sets ignore duplicates, so adding a name twice equals adding it once.
void OnlineNames::Add(const char* name) {
    plain_.insert(FoldedName(name));
    mapped_.insert(LenientNameKey(name));
}

void OnlineNames::Forget(const char* name) {
    plain_.erase(FoldedName(name));
    mapped_.erase(LenientNameKey(name));
}

bool OnlineNames::MayContain(const char* name) const {
    return plain_.count(FoldedName(name)) > 0 || mapped_.count(LenientNameKey(name)) > 0;
}
