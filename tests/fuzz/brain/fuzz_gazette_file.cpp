// Random bytes as "gazette.dat": at most six articles load, and what loads writes back as a
// file that reads to the same articles.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/debug_output.h"
#include "server/gazette_pages.h"
#include "server/gazette_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetDebugOutput(DebugTarget::Off), true);
    (void)quiet;
    GazetteStore gazette("unused");
    gazette.LoadText(std::string(reinterpret_cast<const char*>(data), size));
    if (gazette.Count() > kGazetteArticles) std::abort();
    for (const GazetteArticle& article : gazette.Articles()) {
        if (article.body.size() > static_cast<size_t>(kGazetteLineLength)) std::abort();
        if (article.number == kGazetteEndNumber) std::abort();
    }
    const std::string saved = gazette.FileText();
    GazetteStore again("unused");
    again.LoadText(saved);
    if (again.FileText() != saved) std::abort();
    for (const GazettePageMessage& page : GazettePages(gazette, 1)) {
        const NetMessage sent = Encode(page);
        if (sent.Failed() || sent.Length() > 4000 * 3) std::abort();
    }
    return 0;
}
