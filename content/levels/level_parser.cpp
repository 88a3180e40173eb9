/*
 * Turns a parsed JSON level into a LevelDesc, checking each part as it is read. One pass first
 * bounds the size of every number, then the sections are read in an order that matters: the path
 * gives the length against which later distances are checked, and the pieces must be in place
 * before the car's start is tested. The results gather in one LevelDesc held by the reader, which
 * is moved out at the end. Each entry gets its own FieldReader, so a failure names the exact
 * field. A failure ends the whole parse, and no partial level is returned.
 */
#include "content/levels/level_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/config/config_loader.h"
#include "app/config/json_fields.h"
#include "content/levels/centerline.h"
#include "content/templates/model_names.h"

namespace Zorvan::Content {

namespace {

using engine::Vec3;

// Objects further than this from the centreline are surely a typo.
constexpr float kMaxOffset = 60.f;
// Applies both ways, so a placement may sit up to 40 m below the road as well as above it.
constexpr float kMaxHeight = 40.f;

// What one level may hold. A course is a few hundred metres long; these bounds leave room
// for far bigger ones while keeping the road's samples, the physics world and the memory
// of a level small, and every number well inside a float's exact range.
constexpr float kMaxCoordinate = 10000.f;   // metres from the origin, for path points
// A double, like the running sum it is compared with in ReadPath.
constexpr double kMaxPathLength = 10000.0;  // metres of centreline
constexpr double kMaxNumber = 100000.0;     // any number at all in a level file
constexpr std::size_t kMaxPathPoints = 1000;
constexpr std::size_t kMaxPieces = 500;
constexpr std::size_t kMaxObjects = 2000;  // after rows of coins are laid out
constexpr std::size_t kMaxEnds = 100;

// Formats for messages only. Rounding to one decimal means a value just past a limit can print the
// same as the limit: 120.04 shows as "120.0 m".
std::string Metres(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f m", v);
    return text;
}

// Builds the entry's path as it appears in messages, so Index("objects", 3) gives "objects[3]".
std::string Index(const char* list, std::size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Rejects any number beyond kMaxNumber, wherever it stands: a level has no use for one,
// and every distance and size it feeds into stays finite and exact enough.
void CheckNumbers(const nlohmann::json& v, const std::string& path, const FieldReader& root) {
    if (v.is_number_float() || v.is_number_integer()) {
        const double d = v.get<double>();
        // Written as a negated "within range" test so that a NaN, which fails every comparison, is
        // rejected too.
        if (!(std::abs(d) <= kMaxNumber)) {
            root.Fail(path, "expected -100000 to 100000 (no number in a level is larger)");
        }
    } else if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            CheckNumbers(v[i], path + "[" + std::to_string(i) + "]", root);
        }
    } else if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            // The top level has an empty path, so its keys are written without a leading dot:
            // "car", then "car.at".
            CheckNumbers(*it, path.empty() ? it.key() : path + "." + it.key(), root);
        }
    }
}

// A list of the level, which may hold at most `most` entries.
const nlohmann::json& BoundedArray(FieldReader& r, const char* key, bool required, std::size_t most) {
    const nlohmann::json& list = r.Array(key, required);
    // Counts the entries as written in the file. For objects this is only a first bound, since one
    // "coins" entry can become many objects; ReadObjects checks the total again.
    if (list.size() > most) {
        r.Fail(r.FieldPath(key), "lists " + std::to_string(list.size()) + " entries; a level holds at most " +
                                     std::to_string(most));
    }
    return list;
}

// Reads the kind of a list entry and checks it against the allowed names.
template <std::size_t N>
std::string ReadKind(FieldReader& r, const std::array<const char*, N>& kinds) {
    std::string kind;
    r.Require("kind", kind);
    // Collected while searching, so the full list of names is ready for the message once no name
    // has matched.
    std::string allowed;
    for (const char* k : kinds) {
        if (kind == k) {
            return kind;
        }
        allowed += (allowed.empty() ? "" : ", ") + std::string(k);
    }
    // No return follows, so this function relies on Fail throwing and never coming back.
    r.Fail(r.FieldPath("kind"), "expected one of " + allowed);
}

// Good for a single Read: the level is built up in level_ and then moved away. The methods share
// level_ and length_, so they depend on the order in which Read calls them.
class LevelReader {
  public:
    LevelReader(const nlohmann::json& json, const std::string& file)
        : json_(json), root_(json, file, ""), file_(file) {}

    LevelDesc Read() {
        level_.file = file_;
        // Runs before any field is interpreted, so the arithmetic in the later checks works on
        // bounded numbers, and even values under unknown keys are covered.
        CheckNumbers(json_, "", root_);
        root_.Require("name", level_.name);
        ReadPath();
        ReadPieces();
        ReadObjects();
        ReadEnds();
        ReadCameras();
        ReadCar();
        ReadDashboard();
        // Has to come last: a top-level key that no section has asked for by now counts as
        // unknown.
        root_.Finish();
        // The explicit move is needed because level_ is a member, which a plain return would copy.
        return std::move(level_);
    }

  private:
    void ReadPath() {
        const nlohmann::json& points = BoundedArray(root_, "path", true, kMaxPathPoints);
        double chords = 0.0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            FieldReader r(points[i], file_, Index("path", i));
            PathPoint p;
            r.Require("position", p.position);
            for (int c = 0; c < 3; ++c) {
                // Each axis is checked by itself, so the limits form a box around the origin and
                // not a sphere.
                if (std::abs(p.position[c]) > kMaxCoordinate) {
                    r.Fail(r.FieldPath("position"), "expected coordinates from -10000 to 10000 m");
                }
            }
            r.Read("width", p.width);
            r.Read("bank", p.bank);
            r.Finish();
            if (p.width < 2.f || p.width > 40.f) {
                r.Fail(r.FieldPath("width"), "expected 2 to 40 m");
            }
            if (std::abs(p.bank) > 45.f) {
                r.Fail(r.FieldPath("bank"), "expected -45 to 45 degrees");
            }
            // Compares neighbours only, so a path may cross or return close to an earlier stretch.
            // Points at (0,0,0) and (0,0,0.4) fail, while 0.5 m apart passes. This also keeps two
            // successive points from coinciding, which would leave no direction between them.
            if (i > 0 && glm::distance(p.position, level_.path.back().position) < 0.5f) {
                r.Fail(r.FieldPath("position"), "less than 0.5 m from the point before");
            }
            if (i > 0) {
                // Summed in double so that up to a thousand additions do not build up float
                // rounding. back() is still the previous point here because the new one is
                // appended afterwards.
                chords += glm::distance(glm::dvec3(p.position), glm::dvec3(level_.path.back().position));
            }
            level_.path.push_back(p);
        }
        if (level_.path.size() < 2) {
            root_.Fail("path", "needs at least two points");
        }
        // The curve is sampled every metre or two, so its length bounds the road's size.
        if (chords > kMaxPathLength) {
            root_.Fail("path", "is " + Metres(static_cast<float>(chords)) +
                                   " long from point to point; a level is at most 10000 m");
        }
        // Done only after the point count and total length have passed, so the curve is never
        // built from fewer than two points or an overlong path. Later distances are checked
        // against this measured length, not against the sum of chords.
        length_ = Centerline(level_.path).length();
    }

    // A distance along the centreline.
    void Distance(FieldReader& r, const char* key, float& out, bool required) {
        if (required) {
            r.Require(key, out);
        } else {
            r.Read(key, out);
        }
        // Both ends are allowed. The test also covers a value the caller preset when an optional
        // key is absent, so a default has to lie on the path as well.
        if (out < 0.f || out > length_) {
            r.Fail(r.FieldPath(key), "expected 0 to " + Metres(length_) + " (the length of the path)");
        }
    }

    // Guarantees from < to strictly, so later code can divide by the span. A stretch from 20 to 20
    // is refused.
    void Span(FieldReader& r, float& from, float& to) {
        Distance(r, "from", from, true);
        Distance(r, "to", to, true);
        if (to <= from) {
            r.Fail(r.FieldPath("to"), "must be beyond from (" + Metres(from) + ")");
        }
    }

    // Optional fields keep whatever the caller put in the placement, so presets such as a coin's
    // height of 1 m must be set before this call. Cameras are the one caller that lets "at" be
    // left out.
    void Place(FieldReader& r, Placement& p, bool requireAt = true) {
        Distance(r, "at", p.at, requireAt);
        r.Read("offset", p.offset);
        r.Read("height", p.height);
        r.Read("yaw", p.yaw);
        if (std::abs(p.offset) > kMaxOffset) {
            r.Fail(r.FieldPath("offset"), "expected -60 to 60 m");
        }
        if (std::abs(p.height) > kMaxHeight) {
            r.Fail(r.FieldPath("height"), "expected -40 to 40 m");
        }
    }

    static void Positive(FieldReader& r, const char* key, float value) {
        if (!(value > 0.f)) {
            r.Fail(r.FieldPath(key), "must be above 0");
        }
    }

    // The caller sets the default size first, and that default is checked too. A width of 0 has to
    // pass because jump zones and finishes start from one, while height and length must be real
    // extents.
    static void Size(FieldReader& r, const char* key, Vec3& size) {
        r.Read(key, size);
        if (size.x < 0.f || !(size.y > 0.f) || !(size.z > 0.f)) {
            r.Fail(r.FieldPath(key), "expected [width >= 0, height > 0, length > 0]");
        }
    }

    // Each entry adds exactly one piece, so an index into level_.pieces is also the index in the
    // file. The overlap and ramp messages rely on that.
    void ReadPieces() {
        static constexpr std::array<const char*, 4> kKinds = {"road", "ramp", "bridge", "barrier"};
        const nlohmann::json& pieces = BoundedArray(root_, "pieces", true, kMaxPieces);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            FieldReader r(pieces[i], file_, Index("pieces", i));
            const std::string kind = ReadKind(r, kKinds);
            PieceDesc p;
            Span(r, p.from, p.to);
            if (kind == "road") {
                p.kind = PieceKind::Road;
            } else if (kind == "ramp") {
                p.kind = PieceKind::Ramp;
                r.Require("height", p.height);
                if (!(p.height > 0.f) || p.height > 10.f) {
                    r.Fail(r.FieldPath("height"), "expected above 0 and at most 10 m");
                }
            } else if (kind == "bridge") {
                p.kind = PieceKind::Bridge;
                // Set before the read so that a bridge without the key collapses from its own
                // start, and so that the range check below accepts it.
                p.collapseFrom = p.from;
                r.Read("breakable", p.breakable);
                r.Read("collapseFrom", p.collapseFrom);
                // The start of the bridge is allowed but its end is not, which leaves some length
                // beyond the collapse point. For a bridge from 40 to 60, 40 and 59 pass and 60
                // fails.
                if (p.collapseFrom < p.from || p.collapseFrom >= p.to) {
                    r.Fail(r.FieldPath("collapseFrom"),
                           "must lie on the bridge, from " + Metres(p.from) + " to before " + Metres(p.to));
                }
            } else {
                p.kind = PieceKind::Barrier;
                // Defaults for a barrier that gives neither key: 1 m high, on both sides.
                p.height = 1.f;
                std::string side = "both";
                r.Read("side", side);
                r.Read("height", p.height);
                if (side == "left") {
                    p.side = BarrierSide::Left;
                } else if (side == "right") {
                    p.side = BarrierSide::Right;
                } else if (side == "both") {
                    p.side = BarrierSide::Both;
                } else {
                    r.Fail(r.FieldPath("side"), "expected one of left, right, both");
                }
                if (!(p.height > 0.f) || p.height > 5.f) {
                    r.Fail(r.FieldPath("height"), "expected above 0 and at most 5 m");
                }
            }
            // Comes after every key this kind reads, since keys left unread count as unknown. A
            // "side" on a road is therefore an error, although a barrier may have one.
            r.Finish();
            // The car drives on road and bridge decks: two of them on one stretch would
            // stack surfaces.
            if (p.kind == PieceKind::Road || p.kind == PieceKind::Bridge) {
                // The new piece is compared with those before it, so each pair is tested once, and
                // ramps and barriers may lie over a deck freely.
                for (std::size_t k = 0; k < level_.pieces.size(); ++k) {
                    const PieceDesc& q = level_.pieces[k];
                    // The 1 mm tolerance lets pieces meet end to end. With one from 0 to 50, a
                    // piece from 50 to 80 passes because 50 < 49.999 is false; one from 49 to 80
                    // overlaps because 49 < 49.999 and 0 < 79.999.
                    if ((q.kind == PieceKind::Road || q.kind == PieceKind::Bridge) && p.from < q.to - 1e-3f &&
                        q.from < p.to - 1e-3f) {
                        r.Fail(r.FieldPath("from"), "overlaps " + Index("pieces", k));
                    }
                }
            }
            level_.pieces.push_back(p);
        }
        // A ramp is part of the road surface it stands on (road pieces may come after it).
        for (std::size_t i = 0; i < level_.pieces.size(); ++i) {
            const PieceDesc& ramp = level_.pieces[i];
            if (ramp.kind == PieceKind::Ramp && !OnRoad(ramp.from, ramp.to)) {
                // The entry's own reader is gone by this second pass, so the field path is put
                // together by hand and reported through the root.
                root_.Fail(Index("pieces", i) + ".from", "a ramp must lie on a single road piece");
            }
        }
    }

    // The whole stretch must fit inside one road piece. With roads 0 to 50 and 50 to 100, a ramp
    // from 45 to 55 fails even though road lies under all of it. Bridges do not count.
    bool OnRoad(float from, float to) const {
        for (const PieceDesc& p : level_.pieces) {
            if (p.kind == PieceKind::Road && from >= p.from && to <= p.to) {
                return true;
            }
        }
        return false;
    }

    // Unlike OnRoad, this accepts bridges too and tests a single point. Both ends of a piece
    // belong to it.
    bool OnDeck(float at) const {
        for (const PieceDesc& p : level_.pieces) {
            if ((p.kind == PieceKind::Road || p.kind == PieceKind::Bridge) && at >= p.from && at <= p.to) {
                return true;
            }
        }
        return false;
    }

    void ReadObjects() {
        static constexpr std::array<const char*, 7> kKinds = {"coin",   "coins", "key",  "jumpZone",
                                                              "police", "sign",  "decor"};
        const nlohmann::json& objects = BoundedArray(root_, "objects", false, kMaxObjects);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            FieldReader r(objects[i], file_, Index("objects", i));
            const std::string kind = ReadKind(r, kKinds);
            ObjectDesc o;
            if (kind == "coins") {
                float from = 0.f;
                float to = 0.f;
                float every = 0.f;
                Span(r, from, to);
                r.Require("every", every);
                o.place.height = 1.f;
                r.Read("offset", o.place.offset);
                r.Read("height", o.place.height);
                r.Finish();
                // Must precede the division that counts the row, as it rules out zero and negative
                // steps and keeps the count small enough for an int.
                if (every < 0.5f) {
                    r.Fail(r.FieldPath("every"), "expected at least 0.5 m");
                }
                o.kind = ObjectKind::Coin;
                // Counted up front and laid out by index, so a long row neither runs away
                // nor drifts with accumulated rounding.
                const double count = std::floor((static_cast<double>(to) - from + 1e-3) / every) + 1.0;
                // For a row from 10 to 20 every 2.5, floor(10.001 / 2.5) + 1 gives 5 coins, at 10,
                // 12.5, 15, 17.5 and 20; the added millimetre keeps the last one when rounding
                // falls just short. The total is tested before any coin is added: with 1990
                // objects present, a row of 10 fits and one of 11 fails.
                if (level_.objects.size() + count > kMaxObjects) {
                    r.Fail(r.FieldPath("every"),
                           "makes a row of " + std::to_string(static_cast<long long>(count)) +
                               " coins; a level holds at most " + std::to_string(kMaxObjects) + " objects");
                }
                for (int k = 0; k < static_cast<int>(count); ++k) {
                    // The millimetre of tolerance in the count can put the last coin slightly past
                    // the end, so it is pulled back. A row from 0 to 0.9995 every 1 has two coins,
                    // the second at 0.9995 instead of 1.
                    o.place.at = std::min(from + static_cast<float>(k) * every, to);
                    level_.objects.push_back(o);
                }
                // The row has already finished its reader and stored its coins, so it must skip
                // the shared ending below, which would add one more.
                continue;
            }
            if (kind == "coin" || kind == "key") {
                o.kind = kind == "coin" ? ObjectKind::Coin : ObjectKind::Key;
                o.place.height = 1.f;
                Place(r, o.place);
            } else if (kind == "jumpZone") {
                o.kind = ObjectKind::JumpZone;
                JumpZoneDesc& j = o.jump;
                // Preset before Size reads the key, so a zone without "size" is 3 m high and 2 m
                // long with a width of 0.
                j.size = {0.f, 3.f, 2.f};
                Place(r, o.place);
                r.Require("blastValue", j.blastValue);
                r.Require("blastPosition", j.blastPosition);
                r.Require("blastRange", j.blastRange);
                r.Require("angularDrag", j.angularDrag);
                r.Require("blastTorqueValue", j.blastTorqueValue);
                Size(r, "size", j.size);
                Positive(r, "blastRange", j.blastRange);
                if (j.angularDrag < 0.f) {
                    r.Fail(r.FieldPath("angularDrag"), "must be 0 or more");
                }
            } else if (kind == "police") {
                o.kind = ObjectKind::Police;
                Place(r, o.place);
            } else if (kind == "sign") {
                o.kind = ObjectKind::Sign;
                // A sign keeps its icon in the same field as a decor's model, and the object's
                // kind tells which list of names the field was checked against. The default goes
                // through the check below as well.
                o.model = "arrowRight";
                Place(r, o.place);
                r.Read("icon", o.model);
                if (!IsOneOf(o.model, kSignIcons)) {
                    r.Fail(r.FieldPath("icon"), "expected one of " + ListOf(kSignIcons));
                }
            } else {
                o.kind = ObjectKind::Decor;
                Place(r, o.place);
                // Decor has no default model, so the key is required here, unlike a sign's icon.
                r.Require("model", o.model);
                r.Read("scale", o.scale);
                if (!IsOneOf(o.model, kDecorModels)) {
                    r.Fail(r.FieldPath("model"), "expected one of " + ListOf(kDecorModels));
                }
                if (o.scale < 0.1f || o.scale > 20.f) {
                    r.Fail(r.FieldPath("scale"), "expected 0.1 to 20");
                }
            }
            r.Finish();
            // Tested before the push, so the list can reach the limit but not pass it. The bound
            // on file entries does not cover this: one row of 1990 coins followed by 11 single
            // coins is only 12 entries but 2001 objects.
            if (level_.objects.size() >= kMaxObjects) {
                r.Fail(Index("objects", i), "is one object too many; a level holds at most " +
                                                std::to_string(kMaxObjects) + " objects");
            }
            level_.objects.push_back(o);
        }
    }

    void ReadEnds() {
        static constexpr std::array<const char*, 3> kKinds = {"finish", "fall", "hazard"};
        const nlohmann::json& ends = BoundedArray(root_, "ends", true, kMaxEnds);
        // Remembers whether a finish was seen anywhere in the list, so ends may come in any order
        // and more than one finish is accepted.
        bool finish = false;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            FieldReader r(ends[i], file_, Index("ends", i));
            const std::string kind = ReadKind(r, kKinds);
            EndDesc e;
            if (kind == "finish") {
                e.kind = EndKind::Finish;
                e.size = {0.f, 6.f, 2.f};
                Place(r, e.place);
                Size(r, "size", e.size);
                finish = true;
            } else if (kind == "fall") {
                e.kind = EndKind::Fall;
                // A fall has a depth but no place or size, so neither is read for it. The depth is
                // 10 m unless the file says otherwise.
                e.depth = 10.f;
                r.Read("depth", e.depth);
                if (e.depth < 2.f || e.depth > 200.f) {
                    r.Fail(r.FieldPath("depth"), "expected 2 to 200 m");
                }
            } else {
                e.kind = EndKind::Hazard;
                // Unlike a finish, a hazard starts from a box with a real width, 2 m each way.
                e.size = {2.f, 2.f, 2.f};
                Place(r, e.place);
                Size(r, "size", e.size);
                r.Read("blast", e.blast);
            }
            r.Finish();
            level_.ends.push_back(e);
        }
        if (!finish) {
            root_.Fail("ends", "needs a finish");
        }
    }

    void ReadCameras() {
        FieldReader cameras = root_.Child("cameras", true);
        // Names and descriptions are matched by index, so the order of kCameraRoleNames must agree
        // with how level_.cameras is indexed elsewhere. Every role must be present in the file.
        for (std::size_t i = 0; i < kCameraRoleCount; ++i) {
            FieldReader r = cameras.Child(kCameraRoleNames[i], true);
            CameraDesc& c = level_.cameras[i];
            // A camera may leave out "at"; its default distance is still checked against the path.
            Place(r, c.place, false);
            r.Read("followCar", c.followCar);
            r.Read("followOffset", c.followOffset);
            r.Read("followDamping", c.followDamping);
            r.Read("lookAtCar", c.lookAtCar);
            r.Read("lookAtOffset", c.lookAtOffset);
            r.Read("lookAtDamping", c.lookAtDamping);
            r.Read("fieldOfView", c.fieldOfView);
            r.Finish();
            if (c.fieldOfView < 10.f || c.fieldOfView > 120.f) {
                r.Fail(r.FieldPath("fieldOfView"), "expected 10 to 120 degrees");
            }
            if (c.followDamping.x < 0.f || c.followDamping.y < 0.f || c.followDamping.z < 0.f) {
                r.Fail(r.FieldPath("followDamping"), "must be 0 or more");
            }
            if (c.lookAtDamping < 0.f) {
                r.Fail(r.FieldPath("lookAtDamping"), "must be 0 or more");
            }
        }
        // Waits until all roles have been asked for, so that a camera under any other name is
        // refused.
        cameras.Finish();
    }

    void ReadCar() {
        FieldReader r = root_.Child("car", true);
        Distance(r, "at", level_.car.at, true);
        r.Read("offset", level_.car.offset);
        r.Finish();
        // Needs the pieces already read. A start in a gap between decks fails: with road from 0 to
        // 50 and from 60 to 100, a car at 55 is refused.
        if (!OnDeck(level_.car.at)) {
            r.Fail(r.FieldPath("at"), "the car must start on a road or bridge piece");
        }
    }

    void ReadDashboard() {
        FieldReader dash = root_.Child("dashboard", true);
        // Reads one part straight into its place in the level. Only the position is required;
        // rotation and scale keep the defaults of TransformDesc when absent.
        const auto part = [&](const char* key, TransformDesc& t) {
            FieldReader r = dash.Child(key, true);
            r.Require("position", t.position);
            r.Read("rotation", t.rotation);
            r.Read("scale", t.scale);
            r.Finish();
        };
        part("steeringWheel", level_.dashboard.steeringWheel);
        part("lever", level_.dashboard.lever);
        part("speedArrow", level_.dashboard.speedArrow);
        dash.Finish();
    }

    // A reference, not a copy, so the document must outlive the reader.
    const nlohmann::json& json_;
    FieldReader root_;
    std::string file_;
    LevelDesc level_;
    // Stays 0 until ReadPath has run, so any distance read earlier would be refused unless it were
    // 0.
    float length_ = 0.f;
};

}  // namespace

// The reader lives only for this one expression, which suits its single use and its reference to
// the caller's JSON.
LevelDesc ParseLevel(const nlohmann::json& json, const std::string& file) {
    return LevelReader(json, file).Read();
}

// The path says where to read, while the second argument only names the level in messages and in
// the result. The temporary JSON lasts until ParseLevel has returned a LevelDesc by value.
LevelDesc LoadLevelFile(const std::filesystem::path& path, const std::string& file) {
    return ParseLevel(ReadJsonFile(path, file), file);
}

}  // namespace Zorvan::Content
