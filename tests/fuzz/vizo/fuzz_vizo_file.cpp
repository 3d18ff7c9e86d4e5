// Random bytes as "petTemplateLibrary.dat": whatever loads has unique ids above 0, writes
// back as a whole file, and that file reads to the same book.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "base/debug_output.h"
#include "server/rudoze_vizo_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetDebugOutput(DebugTarget::Off), true);
    (void)quiet;
    RudozeVizoStore book;
    const auto result = book.LoadText(std::string(reinterpret_cast<const char*>(data), size));
    if (result == RudozeVizoStore::LoadResult::OlderVersion && book.Count() != 0) std::abort();
    std::set<int32_t> ids;
    for (const auto& [id, entry] : book.Entries()) {
        if (id <= 0 || !ids.insert(id).second) std::abort();
        if (book.Find(id) != &entry) std::abort();
        if (entry.sales_ < 0 || (entry.objectionFlag_ != 0 && entry.objectionFlag_ != 1)) std::abort();
        if (VizoPrice(entry, entry.design_.owner_ + 1) < kVizoBasePrice) std::abort();
    }
    const std::string saved = book.FileText();
    RudozeVizoStore again;
    if (again.LoadText(saved) != RudozeVizoStore::LoadResult::Whole) std::abort();
    if (again.Count() != book.Count() || again.FileText() != saved) std::abort();
    return 0;
}
