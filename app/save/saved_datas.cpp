/*
 * Turns the saved record into compact JSON text and back. Writing fills an ordered JSON object
 * field by field, then appends the unknown fields kept from an earlier read. Reading parses the
 * whole text first, then copies the known keys through a small typed reader that throws on a wrong
 * kind or range, and last gathers the top-level keys it does not know. The record being read is a
 * local value, so a throw at any point gives the caller no half-filled record. A new field needs
 * its key in the reader calls, the writer and the key table alike.
 */
#include "app/save/saved_datas.h"

#include "engine/core/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace Zorvan {

namespace {

using Json = nlohmann::ordered_json;

// Halfway between the largest float and the next power of two: decimal texts below
// it round to a finite float, so the writer's "3.4028235e+38" reads back.
constexpr double kFloatRoundingLimit = 0x1.ffffffp127;

// The shortest text that reads back as the same float, so 0.3f is written "0.3".
// JSON has no NaN or infinities: those are written as the nearest finite value.
double ShortestDouble(float value) {
    // NaN is tested first because it would pass through the clamp below unchanged.
    if (std::isnan(value)) {
        return 0.0;
    }
    // An infinity becomes the largest finite float of its sign, which Reader::Real accepts on
    // reading.
    value = std::clamp(value, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    return engine::ShortestFloatAsDouble(value);
}

// Copies typed values out of one JSON object. A key that is absent or null leaves the target as it
// was, so the defaults of a new record survive; a value of the wrong kind or range throws through
// Fail. Only a reference to the object is held, so the object must outlive the reader.
class Reader {
  public:
    explicit Reader(const nlohmann::json& object) : object_(object) {}

    // Int is deduced from the target field, so the field's own type sets the accepted range:
    // 3000000000 fits a std::uint32_t but fails for a std::int32_t.
    template <class Int>
    void Integer(const char* key, Int& out) {
        if (const nlohmann::json* v = Find(key)) {
            out = IntegerValue<Int>(key, *v);
        }
    }
    // `v` as an Int, or a failure naming `key` when it is not a whole number in range.
    template <class Int>
    static Int IntegerValue(const std::string& key, const nlohmann::json& v) {
        // The parser also gives a double for whole numbers too large for 64 bits, so
        // 18446744073709551616 comes this way and is then refused as out of range.
        if (v.is_number_float()) {
            return WholeFloatValue<Int>(key, v.get<double>());
        }
        if (!v.is_number_integer()) {
            Fail(key, "expected a whole number");
        }
        // Unsigned values are compared on their own, since those above the std::int64_t maximum,
        // valid for softCurrency, would not survive the signed path below.
        if (v.is_number_unsigned()) {
            const auto n = v.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
                Fail(key, "out of range");
            }
            return static_cast<Int>(n);
        }
        const auto n = v.get<std::int64_t>();
        // A negative value fails the first test for unsigned targets, whose minimum is 0. The
        // upper test requires n >= 0 because casting -1 to std::uint64_t gives a huge number,
        // which would refuse valid negatives.
        if (n < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
            (n >= 0 &&
             static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))) {
            Fail(key, "out of range");
        }
        return static_cast<Int>(n);
    }
    // Another writer may spell a whole number 1500.0 or 1.5e3: it is read as 1500.
    template <class Int>
    static Int WholeFloatValue(const std::string& key, double d) {
        if (!std::isfinite(d) || std::trunc(d) != d) {
            Fail(key, "expected a whole number");
        }
        // Both bounds are exact doubles: the lowest value and one past the largest.
        const double lowest = static_cast<double>(std::numeric_limits<Int>::min());
        // For std::int32_t this is 2 * 1073741824 = 2147483648. Halving before adding one avoids
        // integer overflow, and the result is a power of two, which a double holds exactly; the
        // std::uint64_t maximum itself would round up to 2^64. Hence the >= in the next test.
        const double pastLargest = 2.0 * static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1);
        if (d < lowest || d >= pastLargest) {
            Fail(key, "out of range");
        }
        return static_cast<Int>(d);
    }
    void Boolean(const char* key, bool& out) {
        if (const nlohmann::json* v = Find(key)) {
            if (!v->is_boolean()) {
                Fail(key, "expected true or false");
            }
            out = v->get<bool>();
        }
    }
    void Real(const char* key, float& out) {
        if (const nlohmann::json* v = Find(key)) {
            if (!v->is_number()) {
                Fail(key, "expected a number");
            }
            const double d = v->get<double>();
            if (!std::isfinite(d) || std::abs(d) >= kFloatRoundingLimit) {
                Fail(key, "out of range");
            }
            // The written text of the largest float, 3.4028235e+38, is slightly above it as a
            // double; the clamp brings such values back to the maximum before the cast.
            out = static_cast<float>(std::clamp(d, static_cast<double>(std::numeric_limits<float>::lowest()),
                                                static_cast<double>(std::numeric_limits<float>::max())));
        }
    }
    void Text(const char* key, std::string& out) {
        if (const nlohmann::json* v = Find(key)) {
            if (!v->is_string()) {
                Fail(key, "expected a text");
            }
            out = v->get<std::string>();
        }
    }
    const nlohmann::json* Find(const char* key) const {
        auto it = object_.find(key);
        // A null stands for an absent value.
        return it == object_.end() || it->is_null() ? nullptr : &*it;
    }
    // FromJson cuts the leading "field " off this message by its six characters to put the entry's
    // path in front, so the prefix and that count must change together.
    [[noreturn]] static void Fail(const std::string& key, const std::string& reason) {
        throw SaveFormatError("field " + key + ": " + reason);
    }

  private:
    const nlohmann::json& object_;
};

}  // namespace

namespace {
// Walks a text that failed to parse with a number out of range (1e999) and returns
// the last key seen before it, to name the field. Separate from the parse itself:
// the parser's per-value callback rescans each array on every object it closes,
// which makes a long list of entries quadratic to read.
class LastKeyBeforeFailure final : public nlohmann::json_sax<nlohmann::json> {
  public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    // Each key, at whatever depth, replaces the one before: {"a":1,"b":[2,1e999]} leaves b.
    bool key(string_t& k) override {
        lastKey = k;
        return true;
    }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Returning false ends the walk, leaving lastKey as it stood at the failure.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
    std::string lastKey;
};

// The keys of the record and of its list entries; anything else is kept as it is.
constexpr std::string_view kSavedKeys[] = {"lastApplicationLaunchTime",
                                           "consecutiveDaysLaunches",
                                           "lastApplicationQuitTime",
                                           "firstApplicationLaunchTime",
                                           "sessionCount",
                                           "noAds",
                                           "subscribed",
                                           "lifeTimeCollect",
                                           "rateboxShown",
                                           "fakeRVRetryUsed",
                                           "fakeRVclaimMultiplierUsed",
                                           "playerName",
                                           "softCurrency",
                                           "hardCurrency",
                                           "keyCount",
                                           "levelGiftProgression",
                                           "haveGotFirstChestSkin",
                                           "lastDailyGiftDate",
                                           "levelProgression",
                                           "postGameLevelDoneCount",
                                           "totalLevelDoneCount",
                                           "haveCompleteTutorial",
                                           "unlockableContentDataList"};
constexpr std::string_view kEntryKeys[] = {"currentUnlockableContentID", "unlockedContentList"};

// Collects the members whose keys are not in the table, each value dumped to compact text. N is
// deduced, so the tables may differ in length.
template <std::size_t N>
UnknownSaveFields UnknownFieldsOf(const nlohmann::json& object, const std::string_view (&known)[N]) {
    UnknownSaveFields unknown;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known)) {
            unknown.emplace_back(it.key(), it->dump());
        }
    }
    return unknown;
}

// Must run after the known fields are set: a key already in the object keeps its value, and in an
// ordered object the new keys land at the end. Each value must be valid JSON text, as
// UnknownFieldsOf produces, or parse throws.
void WriteUnknownFields(Json& object, const UnknownSaveFields& unknown) {
    for (const auto& [key, value] : unknown) {
        if (!object.contains(key)) {
            object[key] = Json::parse(value);
        }
    }
}
}  // namespace

// The ordered JSON type keeps insertion order, so the order of these assignments is the order of
// the keys in the text.
std::string SavedDatas::ToJson() const {
    Json j;
    j["lastApplicationLaunchTime"] = lastApplicationLaunchTime;
    j["consecutiveDaysLaunches"] = consecutiveDaysLaunches;
    j["lastApplicationQuitTime"] = lastApplicationQuitTime;
    j["firstApplicationLaunchTime"] = firstApplicationLaunchTime;
    j["sessionCount"] = sessionCount;
    j["noAds"] = noAds;
    j["subscribed"] = subscribed;
    j["lifeTimeCollect"] = lifeTimeCollect;
    j["rateboxShown"] = rateboxShown;
    j["fakeRVRetryUsed"] = fakeRVRetryUsed;
    j["fakeRVclaimMultiplierUsed"] = fakeRVclaimMultiplierUsed;
    j["playerName"] = playerName;
    j["softCurrency"] = softCurrency;
    j["hardCurrency"] = hardCurrency;
    j["keyCount"] = keyCount;
    // Widened directly, 0.3f would be written as 0.30000001192092896.
    j["levelGiftProgression"] = ShortestDouble(levelGiftProgression);
    j["haveGotFirstChestSkin"] = haveGotFirstChestSkin;
    j["lastDailyGiftDate"] = lastDailyGiftDate;
    j["levelProgression"] = levelProgression;
    j["postGameLevelDoneCount"] = postGameLevelDoneCount;
    j["totalLevelDoneCount"] = totalLevelDoneCount;
    j["haveCompleteTutorial"] = haveCompleteTutorial;
    // Starting from an array makes an empty list come out as [] where a default JSON value would
    // be null.
    Json list = Json::array();
    for (std::size_t i = 0; i < unlockableContentDataList.size(); ++i) {
        const UnlockableContentData& entry = unlockableContentDataList[i];
        Json e;
        e["currentUnlockableContentID"] = entry.currentUnlockableContentID;
        e["unlockedContentList"] = entry.unlockedContentList;
        // When filled by FromJson, unknownEntryFields ends at the last entry that had unknown
        // fields, so it may be shorter than the list.
        if (i < unknownEntryFields.size()) {
            WriteUnknownFields(e, unknownEntryFields[i]);
        }
        list.push_back(std::move(e));
    }
    j["unlockableContentDataList"] = std::move(list);
    WriteUnknownFields(j, unknownFields);
    // Invalid UTF-8 cannot reach here (names are checked on entry), but never throw mid-save.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {
// A key from the file as it can be quoted in a one-line reason: control characters are
// written as \xNN.
std::string PrintableKey(const std::string& key) {
    std::string out;
    for (const char c : key) {
        // Plain char may be signed; without the cast the bytes of a UTF-8 character could be
        // negative, compare below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

SavedDatas SavedDatas::FromJson(std::string_view text) {
    nlohmann::json j;
    try {
        // Parser errors leave here as SaveFormatError, so callers need no knowledge of the JSON
        // library. The two specific types are caught before their base class, which would
        // otherwise take them.
        j = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw SaveFormatError("malformed JSON at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::out_of_range&) {
        // The exception does not name the field, so the text is walked a second time, a cost paid
        // only on this failure. lastKey is empty when no key came before the number, as in a text
        // that is just 1e999.
        LastKeyBeforeFailure scan;
        (void)nlohmann::json::sax_parse(text.begin(), text.end(), &scan);
        throw SaveFormatError(scan.lastKey.empty()
                                  ? std::string("a number is out of range")
                                  : "field " + PrintableKey(scan.lastKey) + ": number out of range");
    } catch (const nlohmann::json::exception&) {
        throw SaveFormatError("malformed JSON");
    }
    // A text such as [] or 5 is valid JSON but has no fields to read.
    if (!j.is_object()) {
        throw SaveFormatError("the text is not a JSON object");
    }
    SavedDatas d;
    Reader r(j);
    r.Integer("lastApplicationLaunchTime", d.lastApplicationLaunchTime);
    r.Integer("consecutiveDaysLaunches", d.consecutiveDaysLaunches);
    r.Integer("lastApplicationQuitTime", d.lastApplicationQuitTime);
    r.Integer("firstApplicationLaunchTime", d.firstApplicationLaunchTime);
    r.Integer("sessionCount", d.sessionCount);
    r.Boolean("noAds", d.noAds);
    r.Boolean("subscribed", d.subscribed);
    r.Integer("lifeTimeCollect", d.lifeTimeCollect);
    r.Integer("rateboxShown", d.rateboxShown);
    r.Boolean("fakeRVRetryUsed", d.fakeRVRetryUsed);
    r.Boolean("fakeRVclaimMultiplierUsed", d.fakeRVclaimMultiplierUsed);
    r.Text("playerName", d.playerName);
    r.Integer("softCurrency", d.softCurrency);
    r.Integer("hardCurrency", d.hardCurrency);
    r.Integer("keyCount", d.keyCount);
    r.Real("levelGiftProgression", d.levelGiftProgression);
    r.Boolean("haveGotFirstChestSkin", d.haveGotFirstChestSkin);
    r.Integer("lastDailyGiftDate", d.lastDailyGiftDate);
    r.Integer("levelProgression", d.levelProgression);
    r.Integer("postGameLevelDoneCount", d.postGameLevelDoneCount);
    r.Integer("totalLevelDoneCount", d.totalLevelDoneCount);
    r.Boolean("haveCompleteTutorial", d.haveCompleteTutorial);
    if (const nlohmann::json* list = r.Find("unlockableContentDataList")) {
        if (!list->is_array()) {
            Reader::Fail("unlockableContentDataList", "expected an array");
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = "unlockableContentDataList[" + std::to_string(i) + "]";
            const nlohmann::json& item = (*list)[i];
            if (!item.is_object()) {
                Reader::Fail(where, "expected an object");
            }
            UnlockableContentData entry;
            entry.unlockedContentList.clear();  // a missing list is repaired after loading
            try {
                Reader ir(item);
                ir.Integer("currentUnlockableContentID", entry.currentUnlockableContentID);
                if (const nlohmann::json* unlocked = ir.Find("unlockedContentList")) {
                    if (!unlocked->is_array()) {
                        Reader::Fail("unlockedContentList", "expected an array");
                    }
                    for (const auto& n : *unlocked) {
                        entry.unlockedContentList.push_back(
                            Reader::IntegerValue<std::int32_t>("unlockedContentList", n));
                    }
                }
            } catch (const SaveFormatError& e) {
                // For the third entry, "field unlockedContentList: expected a whole number"
                // becomes "field unlockableContentDataList[2].unlockedContentList: expected a
                // whole number".
                throw SaveFormatError("field " + where + "." + std::string(e.what()).substr(6));
            }
            d.unlockableContentDataList.push_back(std::move(entry));
            if (UnknownSaveFields unknown = UnknownFieldsOf(item, kEntryKeys); !unknown.empty()) {
                // Earlier entries without unknown fields get empty slots: if only entry 2 has
                // some, the list grows to three with the first two empty. If no entry has any, it
                // stays empty.
                d.unknownEntryFields.resize(i + 1);
                d.unknownEntryFields[i] = std::move(unknown);
            }
        }
    }
    d.unknownFields = UnknownFieldsOf(j, kSavedKeys);
    return d;
}

}  // namespace Zorvan
