/*
 * Turns the saved-game record into JSON text and back. Writing copies the fields into an ordered
 * object, after bringing the one float into a form JSON can hold. Reading parses the text, then
 * runs a small checked reader over the resulting object, once for the record itself and once for
 * each entry of the unlockable list. Parser errors and field errors both leave as SaveFormatError,
 * and the record is returned only at the very end, so a caller gets a fully checked record or an
 * exception.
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
    // NaN compares false with both limits, so the clamp below would pass it on; it has to be
    // replaced first. The clamp then turns an infinity into the largest or lowest float.
    if (std::isnan(value)) {
        return 0.0;
    }
    value = std::clamp(value, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    return engine::ShortestFloatAsDouble(value);
}

// Checked access to one JSON object. Integer, Boolean, Real and Text assign `out` only after the
// value has passed its checks and leave it alone when the key is absent or null, which is how the
// record's defaults survive. The object is held by reference, so the parsed document must outlive
// the reader.
class Reader {
  public:
    explicit Reader(const nlohmann::json& object) : object_(object) {}

    template <class Int>
    void Integer(const char* key, Int& out) {
        if (const nlohmann::json* v = Find(key)) {
            out = IntegerValue<Int>(key, *v);
        }
    }
    // `v` as an Int, or a failure naming `key` when it is not a whole number in range.
    template <class Int>
    static Int IntegerValue(const std::string& key, const nlohmann::json& v) {
        // The parser holds 3.0 as a double, so it is refused even though its value is whole. An
        // integer too large for 64 bits also becomes a double and fails here.
        if (!v.is_number_integer()) {
            Fail(key, "expected a whole number");
        }
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // form has its own range check. For a 32-bit unsigned field, 4294967296 fails here against
        // the maximum of 4294967295.
        if (v.is_number_unsigned()) {
            const auto n = v.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
                Fail(key, "out of range");
            }
            return static_cast<Int>(n);
        }
        const auto n = v.get<std::int64_t>();
        // For an unsigned field, -1 is below the minimum of 0 and fails. The upper bound is
        // compared as unsigned, because the maximum of a 64-bit unsigned Int would turn into -1 as
        // an int64_t.
        if (n < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
            (n >= 0 &&
             static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))) {
            Fail(key, "out of range");
        }
        return static_cast<Int>(n);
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
            // A double between the largest float and the rounding limit passes the check above and
            // is brought down to the largest float before the cast. 3.4028235e+38 is such a value,
            // while 1e39 has already been refused.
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
    // FromJson relies on the exact "field " prefix: it cuts those six characters off when it puts
    // a list position in front of the key. Changing the prefix means changing that cut too.
    [[noreturn]] static void Fail(const std::string& key, const std::string& reason) {
        throw SaveFormatError("field " + key + ": " + reason);
    }

  private:
    const nlohmann::json& object_;
};

}  // namespace

std::string SavedDatas::ToJson() const {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the text; plain nlohmann::json would sort them by name. Each key must match the one
    // FromJson looks up, since a key not found there leaves the default without an error.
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
    j["levelGiftProgression"] = ShortestDouble(levelGiftProgression);
    j["haveGotFirstChestSkin"] = haveGotFirstChestSkin;
    j["lastDailyGiftDate"] = lastDailyGiftDate;
    j["levelProgression"] = levelProgression;
    j["postGameLevelDoneCount"] = postGameLevelDoneCount;
    j["totalLevelDoneCount"] = totalLevelDoneCount;
    j["haveCompleteTutorial"] = haveCompleteTutorial;
    // Made an array from the start, so that an empty list is written as [] and not as null, the
    // value of a default Json.
    Json list = Json::array();
    for (const auto& entry : unlockableContentDataList) {
        Json e;
        e["currentUnlockableContentID"] = entry.currentUnlockableContentID;
        e["unlockedContentList"] = entry.unlockedContentList;
        list.push_back(std::move(e));
    }
    j["unlockableContentDataList"] = std::move(list);
    // Invalid UTF-8 cannot reach here (names are checked on entry), but never throw mid-save.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {
// A key from the file as it can be quoted in a one-line reason: control characters are
// written as \xNN.
std::string PrintableKey(const std::string& key) {
    std::string out;
    for (const char c : key) {
        // Through the unsigned type, bytes from 0x80 up compare above 0x20, so UTF-8 letters are
        // copied as they are. With a signed char they would be negative and be escaped. A newline
        // becomes \x0a.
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
    // The last key seen, to name the field when a number cannot be held (1e999).
    std::string lastKey;
    const nlohmann::json::parser_callback_t trackKeys = [&lastKey](int, nlohmann::json::parse_event_t event,
                                                                   nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key) {
            // The key event arrives before its value is parsed, so this is the most recent key at
            // whatever depth. For 1e999 inside an entry's list, the inner key unlockedContentList
            // is named, not the outer one. It stays empty if no key came first, as in [1e999].
            lastKey = parsed.get<std::string>();
        }
        // Returning false would make the parser drop the element.
        return true;
    };
    // The specific handlers stand before json::exception, their base class, which would otherwise
    // catch everything and lose the byte position and the key name.
    try {
        j = nlohmann::json::parse(text.begin(), text.end(), trackKeys);
    } catch (const nlohmann::json::parse_error& e) {
        throw SaveFormatError("malformed JSON at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::out_of_range&) {
        throw SaveFormatError(lastKey.empty() ? std::string("a number is out of range")
                                              : "field " + PrintableKey(lastKey) + ": number out of range");
    } catch (const nlohmann::json::exception&) {
        throw SaveFormatError("malformed JSON");
    }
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
            // A new entry already lists item 0, so without the clear below a stored [0, 3] would
            // be read as 0, 0, 3.
            UnlockableContentData entry;
            entry.unlockedContentList.clear();  // a missing list is repaired after loading
            try {
                Reader ir(item);
                ir.Integer("currentUnlockableContentID", entry.currentUnlockableContentID);
                if (const nlohmann::json* unlocked = ir.Find("unlockedContentList")) {
                    if (!unlocked->is_array()) {
                        Reader::Fail("unlockedContentList", "expected an array");
                    }
                    // List items do not pass through Find, so a null here is an error and not an
                    // absent value. One bad item rejects the whole text.
                    for (const auto& n : *unlocked) {
                        entry.unlockedContentList.push_back(
                            Reader::IntegerValue<std::int32_t>("unlockedContentList", n));
                    }
                }
            } catch (const SaveFormatError& e) {
                // Replaces the inner "field " prefix with one carrying the position: "field
                // unlockedContentList: out of range" in the second entry becomes "field
                // unlockableContentDataList[1].unlockedContentList: out of range".
                throw SaveFormatError("field " + where + "." + std::string(e.what()).substr(6));
            }
            d.unlockableContentDataList.push_back(std::move(entry));
        }
    }
    return d;
}

}  // namespace Zorvan
