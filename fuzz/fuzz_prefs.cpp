// Feeds arbitrary bytes to the preferences store as its prefs.json.
//
// Each input is written to a file in a private folder (in memory when /dev/shm
// exists) and loaded. Besides crashes and sanitizer reports it checks that the store
// either loads the file or moves it aside with a note, and that its own writing
// agrees with its reading: loading what it saved and saving again gives the same text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/preferences.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path f = base / ("zorvan-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Saves after a change (a store saves only when something changed) and returns the text.
std::string SaveChanged(engine::JsonFilePreferences& prefs, const fs::path& file) {
    prefs.SetInt("fuzz.saved", prefs.GetInt("fuzz.saved") + 1);
    prefs.Save();
    return ReadAll(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Folder() / "prefs.json";
    for (const auto& entry : fs::directory_iterator(Folder())) {
        fs::remove(entry.path());
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::string first;
    {
        engine::JsonFilePreferences prefs(file);
        if (!prefs.loadNotes().empty() && fs::exists(file)) {
            std::abort();  // a refused file must be moved aside
        }
        first = SaveChanged(prefs, file);
    }
    std::string second;
    {
        engine::JsonFilePreferences prefs(file);
        if (!prefs.loadNotes().empty()) {
            std::abort();  // the store refuses what it wrote itself
        }
        prefs.SetInt("fuzz.saved", prefs.GetInt("fuzz.saved") - 1);
        second = SaveChanged(prefs, file);
    }
    if (first != second) {
        std::abort();
    }
    return 0;
}
