#pragma once
// The Gazette's answers, made from the store: the pages "requestGazette" is answered with,
// and an administrator's "gazetteChange" applied.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/gazette_messages.h"
#include "server/gazette_store.h"

// The answer to "requestGazette": the newest article when all is 0, else every article in
// list order; nothing for an empty Gazette.
std::vector<GazettePageMessage> GazettePages(const GazetteStore& gazette, int32_t all);

// An administrator's "gazetteChange": writes the article with the author's name and today's
// date (MM/DD/YY), saves the file and returns every article (all = 1) for the sender. Nothing
// changes, and no page is returned, when the position names no article.
std::vector<GazettePageMessage> ApplyGazetteChange(GazetteStore& gazette, const GazetteChangeMessage& change,
                                                   const std::string& author, const std::string& date);
