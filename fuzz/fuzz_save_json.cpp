// Feeds arbitrary text to the saved game's JSON reader.
//
// Besides crashes and sanitizer reports (an exception other than SaveFormatError is
// one) it checks that a refusal is a one-line reason and that whatever the reader
// accepts survives the round trip: written and read again it is the same record, and
// writing that gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/save/saved_datas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Zorvan::SavedDatas record;
    try {
        record = Zorvan::SavedDatas::FromJson(text);
    } catch (const Zorvan::SaveFormatError& e) {
        const std::string reason = e.what();
        if (reason.empty() || reason.find('\n') != std::string::npos) {
            std::abort();
        }
        return 0;
    }
    const std::string written = record.ToJson();
    Zorvan::SavedDatas again;
    try {
        again = Zorvan::SavedDatas::FromJson(written);
    } catch (const Zorvan::SaveFormatError&) {
        std::abort();  // the reader refuses what the writer wrote
    }
    if (!(again == record) || again.ToJson() != written) {
        std::abort();
    }
    return 0;
}
