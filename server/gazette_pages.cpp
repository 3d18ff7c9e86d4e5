/*
 * Builds the Gazette's answer pages as GazettePageMessage values from the store, and applies an
 * administrator's change by writing, saving and returning the full list with all set to 1; a
 * refused write saves nothing and returns no page.
 */
#include "server/gazette_pages.h"

#include <algorithm>

std::vector<GazettePageMessage> GazettePages(const GazetteStore& gazette, int32_t all) {
    std::vector<GazettePageMessage> pages;
    const auto& articles = gazette.Articles();
    const size_t count = all ? articles.size() : std::min<size_t>(articles.size(), 1);
    for (size_t i = 0; i < count; ++i) {
        const GazetteArticle& article = articles[i];
        pages.push_back({all, static_cast<int32_t>(i), article.number, article.date, article.author, article.body});
    }
    return pages;
}

std::vector<GazettePageMessage> ApplyGazetteChange(GazetteStore& gazette, const GazetteChangeMessage& change,
                                                   const std::string& author, const std::string& date) {
    if (!gazette.Write(change.position, change.number, author, date, change.body)) return {};
    gazette.Save();
    return GazettePages(gazette, 1);
}
