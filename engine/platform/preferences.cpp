/*
 * Holds typed values in one sorted map, together with a flag that says whether they changed since
 * the last save. The setters all pass through Store, which validates the key, lets the concrete
 * store refuse through BeforeWrite, and raises the flag only for a real difference.
 * JsonFilePreferences fills the map from its file at construction and writes it back when the flag
 * is set. ParseDocument and SerializeDocument are its two directions and must agree on the section
 * names and on how floats are spelled.
 */
#include "engine/platform/preferences.h"

#include "engine/core/float_text.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/utf8.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {

// ---- Preferences -------------------------------------------------------------

namespace {

// Gives null both for a missing key and for a value of another kind, which is how the getters fall
// back to the default in either case. The pointer is good only until that entry is changed or
// erased.
template <typename T>
const T* Find(const std::map<std::string, Preferences::Value, std::less<>>& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// The JSON library throws when it dumps a string that is not valid UTF-8, so such text must not
// get into the map.
void RequireUtf8(std::string_view text, const char* what) {
    if (!IsValidUtf8(text)) {
        throw std::invalid_argument(std::string("preference ") + what + " is not valid UTF-8");
    }
}

}  // namespace

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* value = Find<std::int32_t>(values_, key);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(values_, key);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(values_, key);
    return value ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Store(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Store(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    // Checked here rather than at Save() so the caller that stored the bad text hears of it.
    RequireUtf8(value, "value");
    Store(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
    // Asked even when the key turns out to be absent, so a refusing store throws regardless of its
    // content.
    BeforeWrite();
    if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        changed_ = true;
    }
}

void Preferences::DeleteAll() {
    BeforeWrite();
    // Clearing an empty store leaves the flag alone, so it causes no file write.
    if (!values_.empty()) {
        values_.clear();
        changed_ = true;
    }
}

void Preferences::Store(std::string_view key, Value value) {
    RequireUtf8(key, "key");
    BeforeWrite();
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        changed_ = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        changed_ = true;
    }
}

// ---- JsonFilePreferences -----------------------------------------------------

namespace {

constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

std::int64_t UnixSecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The shortest decimal that reads back as the same float, so the file shows 0.1
// rather than 0.10000000149011612.
nlohmann::json FloatToJson(float value) {
    // JSON has no number for NaN or the infinities, and the library would write null, which
    // FloatFromJson refuses. Strings let them survive a round trip.
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    return ShortestFloatAsDouble(value);
}

std::optional<float> FloatFromJson(const nlohmann::json& value) {
    if (value.is_number()) {
        const double d = value.get<double>();
        // Converting a double beyond the float range is undefined in C++, so it is mapped by hand:
        // 1e39 becomes positive infinity.
        if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        }
        return static_cast<float>(d);
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "nan") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "inf") {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-inf") {
            return -std::numeric_limits<float>::infinity();
        }
    }
    // Any other string or JSON type ends here, and ParseDocument reports it as a bad value.
    return std::nullopt;
}

// Accepts only numbers the parser stored as integers, so 1.0 is refused. An unsigned value is
// capped at the int64 maximum before the cast; otherwise 18446744073709551615 would turn into -1
// and pass the range test. 2147483648 is one too large and gives no value.
std::optional<std::int32_t> IntFromJson(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        const std::int64_t wide =
            value.is_number_unsigned()
                ? static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(),
                                                                    std::numeric_limits<std::int64_t>::max()))
                : value.get<std::int64_t>();
        if (wide >= std::numeric_limits<std::int32_t>::min() &&
            wide <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(wide);
        }
    }
    return std::nullopt;
}

// Parses the document; returns the reason it is malformed, or "" on success.
std::string ParseDocument(std::string_view text,
                          std::map<std::string, Preferences::Value, std::less<>>& out) {
    // With exceptions off, bad syntax yields a discarded value, tested next.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        return "not valid JSON";
    }
    if (!document.is_object()) {
        return "not a JSON object";
    }
    // Unknown top-level members are ignored so a newer file still loads.
    const auto section = [&](const char* name, auto convert) -> std::string {
        const auto it = document.find(name);
        // A missing section counts as empty, not as an error.
        if (it == document.end()) {
            return {};
        }
        if (!it->is_object()) {
            return std::string("\"") + name + "\" is not an object";
        }
        for (const auto& [key, item] : it->items()) {
            auto value = convert(item);
            if (!value) {
                return std::string("\"") + name + "\" holds a bad value for key \"" + key + "\"";
            }
            // The three sections share one map, so a key present in both "ints" and "floats" fails
            // here.
            if (!out.emplace(key, Preferences::Value(*value)).second) {
                return "key \"" + key + "\" appears twice";
            }
        }
        return {};
    };
    // The first problem skips the remaining sections. `out` may then be partly filled, so the
    // caller must drop it.
    std::string problem = section("ints", IntFromJson);
    if (problem.empty()) {
        problem = section("floats", FloatFromJson);
    }
    if (problem.empty()) {
        problem = section("strings", [](const nlohmann::json& item) -> std::optional<std::string> {
            if (!item.is_string()) {
                return std::nullopt;
            }
            return item.get<std::string>();
        });
    }
    return problem;
}

std::string SerializeDocument(const std::map<std::string, Preferences::Value, std::less<>>& values) {
    // Created as objects because a default JSON value is null: an empty section must be written as
    // {} or ParseDocument would refuse it on the next load.
    nlohmann::json ints = nlohmann::json::object();
    nlohmann::json floats = nlohmann::json::object();
    nlohmann::json strings = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            ints[key] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            floats[key] = FloatToJson(*f);
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    nlohmann::json document = nlohmann::json::object();
    document["ints"] = std::move(ints);
    document["floats"] = std::move(floats);
    document["strings"] = std::move(strings);
    return document.dump();
}

}  // namespace

// A missing file, a refused read and a malformed file all leave the store empty; the last two also
// leave a note. The changed flag stays false throughout, so the destructor writes nothing unless a
// value is changed later.
JsonFilePreferences::JsonFilePreferences(std::filesystem::path path) : path_(std::move(path)) {
    std::optional<std::string> text;
    std::string problem;
    try {
        text = ReadFileIfExists(path_, kMaxFileBytes);
    } catch (const std::system_error& e) {
        // An oversized file is handled like a malformed one and moved aside below.
        if (e.code() != std::errc::file_too_large) {
            // The system refused the read; the content may be fine, so leave it be.
            loadNotes_.push_back(std::string(e.what()) + "; starting with empty preferences");
            return;
        }
        problem = "file is too large";
    }
    if (text) {
        // Parsed into a local map, so a document that fails halfway never reaches the store.
        Values values;
        problem = ParseDocument(*text, values);
        if (problem.empty()) {
            ReplaceValues(std::move(values));
            return;
        }
    }
    // An oversized file has no text but does have a problem, so it passes this test and goes on to
    // be moved aside.
    if (problem.empty()) {
        return;  // no file yet
    }
    // Moving the file away keeps its content from being overwritten by the next Save().
    try {
        const std::filesystem::path aside = MoveAside(path_, UnixSecondsNow());
        loadNotes_.push_back(path_.string() + " is malformed (" + problem + "); moved aside as " +
                             aside.filename().string() + ", starting with empty preferences");
    } catch (const std::system_error& e) {
        loadNotes_.push_back(path_.string() + " is malformed (" + problem +
                             ") and could not be moved aside: " + e.what());
    }
}

// Saving has to happen in this destructor: by the time the base destructor runs, path_ is gone and
// the override of Save() can no longer be reached.
JsonFilePreferences::~JsonFilePreferences() {
    if (!changed()) {
        return;
    }
    try {
        Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("preferences not saved: ") + e.what());
    }
}

void JsonFilePreferences::Save() {
    if (!changed()) {
        return;
    }
    try {
        WriteFileAtomically(path_, SerializeDocument(values()));
    } catch (const std::system_error& e) {
        // Translated so that callers need to catch only the store's own error type for a failed
        // write.
        throw PreferencesWriteError(e.what());
    }
    // Reached only after the write succeeded; after a failure the flag stays set and a later
    // Save() tries again.
    MarkSaved();
}

// ---- MemoryPreferences -------------------------------------------------------

void MemoryPreferences::BeforeWrite() {
    if (refuseWrites_) {
        throw PreferencesWriteError("preference store refuses writes");
    }
}

void MemoryPreferences::Save() {
    // Comes first so that a refused save is neither counted nor clears the flag. Unlike the file
    // store, this one counts a save even when nothing changed.
    BeforeWrite();
    ++saveCount_;
    MarkSaved();
}

}  // namespace engine
