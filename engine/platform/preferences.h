// The key-value preference store: ints, floats and strings under string keys.
//
// Each key holds one kind of value; reading it as another kind returns the
// caller's default, as a typed store does (an int key read with GetFloat gives
// the default, and Set of another kind replaces the value and its kind).
// Changes live in memory until Save().
//
//     engine::JsonFilePreferences prefs(folder.file("prefs.json"));
//     for (const auto& note : prefs.loadNotes()) Log::Warning(note);
//     prefs.SetInt("sound", 1);
//     prefs.Save();
//
// MemoryPreferences is the recording fake for tests: it counts saves and can be
// told to refuse writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Raised by a store that cannot take a write (a full or read-only disk, or a fake
// told to refuse).
class PreferencesWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Preferences {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;

    virtual ~Preferences() = default;

    bool HasKey(std::string_view key) const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Persists the current values. Throws PreferencesWriteError when it cannot.
    virtual void Save() = 0;

    // What happened while loading the store (a malformed file moved aside), for the log.
    const std::vector<std::string>& loadNotes() const { return loadNotes_; }

  protected:
    using Values = std::map<std::string, Value, std::less<>>;

    // Called before every change; a store that refuses writes throws from here.
    virtual void BeforeWrite() {}

    const Values& values() const { return values_; }
    void ReplaceValues(Values values) { values_ = std::move(values); }
    // True when a value changed since the last MarkSaved().
    bool changed() const { return changed_; }
    void MarkSaved() { changed_ = false; }

    std::vector<std::string> loadNotes_;

  private:
    void Store(std::string_view key, Value value);

    Values values_;
    bool changed_ = false;
};

// Keeps the values in a small JSON file, loaded at construction:
//   {"ints":{"key":1},"floats":{"key":0.5},"strings":{"key":"text"}}
// Non-finite floats are written as the strings "nan", "inf" and "-inf"; a number
// beyond the float range reads as an infinity.
// A file that is not such a document is moved aside ("<name>.corrupt-<seconds>")
// and the store starts empty. Save() writes atomically when something changed;
// the destructor does the same and logs, rather than throws, a failure.
class JsonFilePreferences final : public Preferences {
  public:
    explicit JsonFilePreferences(std::filesystem::path path);
    ~JsonFilePreferences() override;
    JsonFilePreferences(const JsonFilePreferences&) = delete;
    JsonFilePreferences& operator=(const JsonFilePreferences&) = delete;

    void Save() override;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// In-memory store for tests.
class MemoryPreferences final : public Preferences {
  public:
    // Every later Set, Delete and Save throws PreferencesWriteError while refusing.
    void SetRefuseWrites(bool refuse) { refuseWrites_ = refuse; }

    void Save() override;

    int saveCount() const { return saveCount_; }
    // True when values changed since the last successful Save().
    bool hasUnsavedChanges() const { return changed(); }

  protected:
    void BeforeWrite() override;

  private:
    bool refuseWrites_ = false;
    int saveCount_ = 0;
};

}  // namespace engine
