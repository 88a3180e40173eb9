// Reads the fields of one JSON object of a content file with exact error messages.
//
//   FieldReader r(json, "assets/config.json", "application");
//   r.Read("targetFrameRate", cfg.targetFrameRate);    // missing: keeps the default
//   r.Require("maxSpeed", game.maxSpeed);              // missing: ContentError
//   r.Finish();                                        // an unknown key: ContentError
//
// Every problem throws ContentError naming the file, the dotted field path and why.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/config/content_error.h"
#include "engine/math/color.h"
#include "engine/math/types.h"

namespace Zorvan {

// Every lookup records its key in seen_, and Finish compares the object's keys with that record,
// so Finish must come after the last lookup. The reader keeps a reference to the JSON object,
// which must outlive it.
class FieldReader {
  public:
    FieldReader(const nlohmann::json& object, std::string file, std::string path)
        : json_(object), file_(std::move(file)), path_(std::move(path)) {
        if (!json_.is_object()) {
            Fail(path_, "expected an object");
        }
    }

    // The type of `out` selects the Convert overload. A key that is present with the value null
    // does not count as missing: it reaches Convert and fails there.
    template <class T>
    void Read(const char* key, T& out) {
        seen_.insert(key);
        auto it = json_.find(key);
        if (it != json_.end()) {
            Convert(*it, FieldPath(key), out);
        }
    }
    template <class T>
    void Require(const char* key, T& out) {
        // Tested before Read, which would quietly keep the default for a missing key.
        if (!json_.contains(key)) {
            Fail(FieldPath(key), "missing");
        }
        Read(key, out);
    }
    // An object field, read with its own reader (missing: an empty object unless required).
    FieldReader Child(const char* key, bool required = false) {
        // Marks only the child's own key as read. The keys inside it are tracked by the returned
        // reader, which needs its own Finish call.
        seen_.insert(key);
        auto it = json_.find(key);
        if (it == json_.end()) {
            if (required) {
                Fail(FieldPath(key), "missing");
            }
            return FieldReader(Empty(), file_, FieldPath(key));
        }
        return FieldReader(*it, file_, FieldPath(key));
    }
    // The array at `key` (missing: empty unless required); each element is checked by the caller.
    const nlohmann::json& Array(const char* key, bool required = false) {
        // The reference points into the parsed document or at a shared empty array, so a caller
        // can loop over it without testing for a missing key.
        seen_.insert(key);
        auto it = json_.find(key);
        if (it == json_.end()) {
            if (required) {
                Fail(FieldPath(key), "missing");
            }
            return EmptyArray();
        }
        if (!it->is_array()) {
            Fail(FieldPath(key), "expected an array");
        }
        return *it;
    }
    // The raw value at `key`, or null when missing (marks the key as read).
    const nlohmann::json* Find(const char* key) {
        // A key holding JSON null gives a valid pointer to a null value, unlike a missing key,
        // which gives nullptr.
        seen_.insert(key);
        auto it = json_.find(key);
        return it == json_.end() ? nullptr : &*it;
    }
    // Rejects keys no Read asked for: a misspelt field must not be ignored silently.
    void Finish() const {
        for (auto it = json_.begin(); it != json_.end(); ++it) {
            if (!seen_.count(it.key())) {
                Fail(FieldPath(it.key()), "unknown field");
            }
        }
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& reason) const {
        throw ContentError(file_, field, reason);
    }
    // Joins the parent path and the key with a dot, as in "application.targetFrameRate"; at the
    // root, where the path is empty, the key stands alone.
    std::string FieldPath(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    const std::string& file() const { return file_; }

    void Convert(const nlohmann::json& v, const std::string& field, bool& out) const {
        if (!v.is_boolean()) {
            Fail(field, "expected true or false");
        }
        out = v.get<bool>();
    }
    // The value must be written as an integer: 3.0 is stored as a floating-point number and is
    // refused. 2147483647 passes and 2147483648 is out of range.
    void Convert(const nlohmann::json& v, const std::string& field, std::int32_t& out) const {
        if (!v.is_number_integer()) {
            Fail(field, "expected a whole number");
        }
        // The text's large positive numbers are unsigned: compare them before any cast.
        const bool tooLarge = v.is_number_unsigned()
                                  ? v.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                                  : v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max();
        // tooLarge is tested first because an unsigned value above the signed 64-bit maximum would
        // not survive the conversion on the right.
        if (tooLarge || v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min()) {
            Fail(field, "out of the 32-bit range");
        }
        const auto n = v.get<std::int64_t>();
        out = static_cast<std::int32_t>(n);
    }
    void Convert(const nlohmann::json& v, const std::string& field, std::uint64_t& out) const {
        // The parser stores whole numbers without a minus sign as unsigned, so this one test
        // refuses negatives and fractions alike.
        if (!v.is_number_unsigned()) {
            Fail(field, "expected a whole number of 0 or more");
        }
        out = v.get<std::uint64_t>();
    }
    void Convert(const nlohmann::json& v, const std::string& field, float& out) const {
        if (!v.is_number()) {
            Fail(field, "expected a number");
        }
        const double d = v.get<double>();
        // Checked as a double before narrowing: 1e39 fits a double but not a float, and casting it
        // would be undefined. Whole numbers are accepted too.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
            Fail(field, "out of range");
        }
        out = static_cast<float>(d);
    }
    void Convert(const nlohmann::json& v, const std::string& field, std::string& out) const {
        if (!v.is_string()) {
            Fail(field, "expected a text");
        }
        out = v.get<std::string>();
    }
    void Convert(const nlohmann::json& v, const std::string& field, std::vector<std::int32_t>& out) const {
        if (!v.is_array()) {
            Fail(field, "expected an array of whole numbers");
        }
        // The file's list replaces the default one instead of extending it. If a later element
        // fails, the elements converted before it remain in `out`.
        out.clear();
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::int32_t n = 0;
            Convert(v[i], field + "[" + std::to_string(i) + "]", n);
            out.push_back(n);
        }
    }
    void Convert(const nlohmann::json& v, const std::string& field, engine::Vec3& out) const {
        if (!v.is_array() || v.size() != 3) {
            Fail(field, "expected [x, y, z]");
        }
        // Each component goes through the float overload, so it gets the same range check and an
        // error names its index, as in "blastPosition[1]".
        for (int i = 0; i < 3; ++i) {
            Convert(v[static_cast<std::size_t>(i)], field + "[" + std::to_string(i) + "]", out[i]);
        }
    }
    // A colour is "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
    void Convert(const nlohmann::json& v, const std::string& field, engine::Color& out) const {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            // All characters after '#' are proved to be hex digits here, so std::stoi below cannot
            // throw or accept a sign or a space.
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
                s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
                Fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            }
            // Takes two hex digits at a position and scales them to 0..1. In "#4A90E2", byte(1)
            // reads "4A", which is 74, and gives 74 / 255, about 0.29. Without an alpha pair the
            // colour is opaque.
            const auto byte = [&](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.f; };
            out = engine::Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f);
            return;
        }
        if (!v.is_array() || v.size() != 4) {
            Fail(field, "expected a colour \"#RRGGBB\" or [r, g, b, a]");
        }
        // Collected apart from `out`, so a bad component leaves the caller's colour unchanged.
        float c[4];
        for (std::size_t i = 0; i < 4; ++i) {
            Convert(v[i], field + "[" + std::to_string(i) + "]", c[i]);
            if (c[i] < 0.f || c[i] > 1.f) {
                Fail(field + "[" + std::to_string(i) + "]", "expected a value from 0 to 1");
            }
        }
        out = engine::Color(c[0], c[1], c[2], c[3]);
    }

  private:
    // A static object, because a reader for a missing child keeps a reference to it after Child
    // returns.
    static const nlohmann::json& Empty() {
        static const nlohmann::json empty = nlohmann::json::object();
        return empty;
    }
    static const nlohmann::json& EmptyArray() {
        static const nlohmann::json empty = nlohmann::json::array();
        return empty;
    }

    const nlohmann::json& json_;
    std::string file_;
    std::string path_;
    std::set<std::string, std::less<>> seen_;
};

}  // namespace Zorvan
