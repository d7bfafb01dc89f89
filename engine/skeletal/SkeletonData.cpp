/*
 * Turns the JSON text of a skeletal model into an immutable SkeletonData, or into one reason why
 * the text is refused. Parse checks size and nesting before the parser runs, then hands the parsed
 * tree to SkeletonReader, which fills bones, slots, skins and animations in that order, since each
 * later section names entries of the earlier ones. The helpers above the reader check one JSON
 * value each and throw Refused at the first mismatch; Parse catches it, so callers see a null
 * result and a text rather than an exception. The Find methods serve both the reader, while the
 * arrays are still growing, and later users of the finished data.
 */
#include "engine/skeletal/SkeletonData.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <unordered_set>
#include <utility>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Thrown to leave any depth of the reader at once. It does not derive from std::exception, so only
// a handler that names it, as in Parse, catches it.
struct Refused {
    std::string reason;
};

// Being noreturn lets callers use a pointer or index straight after its check, with no else
// branch. `where` is the path to the value, as in "bones[3].parent: ...".
[[noreturn]] void Refuse(const std::string& where, const std::string& what) { throw Refused{where + ": " + what}; }

// Deepest nesting of arrays and objects, counted without parsing (strings
// skipped), so that a deep text is refused before the parser sees it.
int NestingDepth(std::string_view text) noexcept {
    // The text {"a":[1,{"b":2}]} counts 3. The deepest path the format has is a timeline key:
    // root, "animations", animation, "bones", bone, key array, key, which makes 7 and stays under
    // kMaxNesting.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not end the string. A
                // backslash at the very end moves i past the size and the loop simply stops.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // A stray closer can take the depth below zero and make later openers count too low.
            // That does no harm: the parser gives up at the same closer, as a syntax error.
            --depth;
        }
    }
    return deepest;
}

// Also establishes that the value is an object, so it runs before the members are read. A misspelt
// optional member is refused here instead of silently taking its default.
void CheckMembers(const Json& object, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!object.is_object()) {
        Refuse(where, "is not an object");
    }
    for (const auto& item : object.items()) {
        bool known = false;
        for (const char* name : allowed) {
            known = known || item.key() == name;
        }
        if (!known) {
            Refuse(where, "has the unknown member \"" + item.key() + "\"");
        }
    }
}

// Null means the member is absent; a member whose value is JSON null gives a pointer to that null
// and is then judged as a value. The pointer leads into the parsed tree and holds only while the
// tree does.
const Json* Member(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Both bounds are inclusive. The fallback serves only an absent member and is not itself checked
// against them; a present member of the wrong type is refused, not replaced.
float Number(const Json& object, const char* name, const std::string& where, float fallback, float low, float high) {
    const Json* value = Member(object, name);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_number()) {
        Refuse(where + "." + name, "is not a number");
    }
    // The range is checked on the double, before narrowing: 1e300 is refused here rather than
    // converted to a float that cannot hold it. As the bounds are floats themselves, rounding to
    // float cannot carry an accepted number outside them.
    const double number = value->get<double>();
    if (!std::isfinite(number) || number < low || number > high) {
        Refuse(where + "." + name, "is outside " + std::to_string(low) + " .. " + std::to_string(high));
    }
    return static_cast<float>(number);
}

float RequiredNumber(const Json& object, const char* name, const std::string& where, float low, float high) {
    if (Member(object, name) == nullptr) {
        Refuse(where, std::string("lacks \"") + name + "\"");
    }
    // The fallback is never taken, since the member was just found.
    return Number(object, name, where, 0.0f, low, high);
}

std::string Name(const Json& value, const std::string& where) {
    if (!value.is_string()) {
        Refuse(where, "is not a string");
    }
    std::string name = value.get<std::string>();
    // The length counts bytes, not characters, so a name in a multi-byte script reaches the limit
    // sooner. Empty is refused because an empty attachment name means "none" in SlotData and
    // AttachmentKey.
    if (name.empty() || name.size() > SkeletonData::kMaxNameBytes) {
        Refuse(where, "is not a name of 1 to " + std::to_string(SkeletonData::kMaxNameBytes) + " bytes");
    }
    if (name.find('\0') != std::string::npos) {
        Refuse(where, "holds a NUL byte");
    }
    return name;
}

std::string RequiredName(const Json& object, const char* name, const std::string& where) {
    const Json* value = Member(object, name);
    if (value == nullptr) {
        Refuse(where, std::string("lacks \"") + name + "\"");
    }
    return Name(*value, where + "." + name);
}

// Checks only the container and its size; the entries are left to the caller, which thereby loops
// over a bounded number of them.
const Json& Array(const Json& value, const std::string& where, std::size_t limit) {
    if (!value.is_array()) {
        Refuse(where, "is not an array");
    }
    if (value.size() > limit) {
        Refuse(where, "has more than " + std::to_string(limit) + " entries");
    }
    return value;
}

// For objects whose keys are names chosen by the model, such as skins or bones, where CheckMembers
// with its fixed list does not fit.
const Json& Object(const Json& value, const std::string& where, std::size_t limit) {
    if (!value.is_object()) {
        Refuse(where, "is not an object");
    }
    if (value.size() > limit) {
        Refuse(where, "has more than " + std::to_string(limit) + " members");
    }
    return value;
}

// Only an absent member means linear. A null, a number or another string compares unequal to both
// words and is refused.
CurveType Curve(const Json& key, const std::string& where) {
    const Json* value = Member(key, "curve");
    if (value == nullptr) {
        return CurveType::Linear;
    }
    if (*value == "linear") {
        return CurveType::Linear;
    }
    if (*value == "stepped") {
        return CurveType::Stepped;
    }
    Refuse(where + ".curve", "is neither \"linear\" nor \"stepped\"");
}

} // namespace

class SkeletonReader {
public:
    static std::shared_ptr<const SkeletonData> Read(const Json& root, std::string name) {
        // Built with new because the constructor is private and open to this class as a friend,
        // which std::make_shared is not. If a later step throws, the shared pointer frees the
        // half-filled data.
        std::shared_ptr<SkeletonData> data(new SkeletonData());
        data->m_name = std::move(name);
        CheckMembers(root, "the skeleton",
                     {"format", "version", "width", "height", "atlas", "bones", "slots", "skins", "animations"});
        const Json* format = Member(root, "format");
        if (format == nullptr || *format != "quarn-skeleton") {
            Refuse("format", "is not \"quarn-skeleton\"");
        }
        const Json* version = Member(root, "version");
        // The integer test comes first because JSON 1.0 would compare equal to 1; it is refused as
        // a floating-point number.
        if (version == nullptr || !version->is_number_integer() || *version != SkeletonData::kVersion) {
            Refuse("version", "is not " + std::to_string(SkeletonData::kVersion));
        }
        data->m_width = RequiredNumber(root, "width", "the skeleton", 0.0f, SkeletonData::kMaxSize);
        data->m_height = RequiredNumber(root, "height", "the skeleton", 0.0f, SkeletonData::kMaxSize);
        if (const Json* atlas = Member(root, "atlas")) {
            data->m_atlas = Name(*atlas, "atlas");
        }
        // The order matters: slots look up bones, skins look up slots and size their lists by
        // them, and animations look up both.
        ReadBones(root, *data);
        ReadSlots(root, *data);
        ReadSkins(root, *data);
        ReadAnimations(root, *data);
        return data;
    }

private:
    static void ReadBones(const Json& root, SkeletonData& data) {
        const Json* bones = Member(root, "bones");
        if (bones == nullptr) {
            Refuse("the skeleton", "lacks \"bones\"");
        }
        Array(*bones, "bones", SkeletonData::kMaxBones);
        if (bones->empty()) {
            Refuse("bones", "is empty: a skeleton has at least its root bone");
        }
        for (std::size_t i = 0; i < bones->size(); ++i) {
            const std::string where = "bones[" + std::to_string(i) + "]";
            const Json& bone = (*bones)[i];
            CheckMembers(bone, where, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "follower"});
            BoneData out;
            out.name = RequiredName(bone, "name", where);
            // FindBone sees just the bones already stored, so this compares with the earlier ones;
            // the later ones meet this name in their own turn.
            if (data.FindBone(out.name) >= 0) {
                Refuse(where + ".name", "\"" + out.name + "\" is taken");
            }
            if (const Json* parent = Member(bone, "parent")) {
                const std::string parentName = Name(*parent, where + ".parent");
                // The same partial view gives parents their order: a bone naming itself or a later
                // bone finds nothing and is refused. Every parent index is thus lower than its
                // child's, which rules out cycles and lets one forward pass compute world
                // transforms.
                out.parent = data.FindBone(parentName);
                if (out.parent < 0) {
                    Refuse(where + ".parent", "\"" + parentName + "\" is no bone listed before it");
                }
            }
            // Both sides must agree: bone 0 has no parent and every other bone has one. Bone 2
            // without "parent" gives false != true and is refused.
            if ((i == 0) != (out.parent < 0)) {
                Refuse(where,
                       i == 0 ? "is the root and has a parent" : "has no parent (only the first bone is a root)");
            }
            constexpr float c = SkeletonData::kMaxCoordinate;
            constexpr float s = SkeletonData::kMaxScale;
            out.x = Number(bone, "x", where, 0.0f, -c, c);
            out.y = Number(bone, "y", where, 0.0f, -c, c);
            out.rotation = Number(bone, "rotation", where, 0.0f, -c, c);
            // Scale may be negative, which mirrors the bone, or zero; an absent one is 1, the
            // neutral factor.
            out.scaleX = Number(bone, "scaleX", where, 1.0f, -s, s);
            out.scaleY = Number(bone, "scaleY", where, 1.0f, -s, s);
            if (const Json* follower = Member(bone, "follower")) {
                if (!follower->is_boolean()) {
                    Refuse(where + ".follower", "is not true or false");
                }
                out.follower = follower->get<bool>();
            }
            // The three arrays grow together, so one bone index fits them all. The bone is moved
            // from last, after its fields have been copied out.
            data.m_setupPose.push_back({out.x, out.y, out.rotation, out.scaleX, out.scaleY});
            data.m_parents.push_back(out.parent);
            data.m_bones.push_back(std::move(out));
        }
    }

    // Slots are optional. Their array order is kept, as it is the draw order.
    static void ReadSlots(const Json& root, SkeletonData& data) {
        const Json* slots = Member(root, "slots");
        if (slots == nullptr) {
            return;
        }
        Array(*slots, "slots", SkeletonData::kMaxSlots);
        for (std::size_t i = 0; i < slots->size(); ++i) {
            const std::string where = "slots[" + std::to_string(i) + "]";
            const Json& slot = (*slots)[i];
            CheckMembers(slot, where, {"name", "bone", "attachment"});
            SlotData out;
            out.name = RequiredName(slot, "name", where);
            if (data.FindSlot(out.name) >= 0) {
                Refuse(where + ".name", "\"" + out.name + "\" is taken");
            }
            const std::string bone = RequiredName(slot, "bone", where);
            out.bone = data.FindBone(bone);
            if (out.bone < 0) {
                Refuse(where + ".bone", "\"" + bone + "\" is no bone");
            }
            if (const Json* attachment = Member(slot, "attachment")) {
                // Only the form of the name is checked. Skins are read later, and a name that no
                // skin supplies is accepted here; SkinData::Find answers null for it.
                out.attachment = Name(*attachment, where + ".attachment");
            }
            data.m_slots.push_back(std::move(out));
        }
    }

    static void ReadSkins(const Json& root, SkeletonData& data) {
        const Json* skins = Member(root, "skins");
        if (skins == nullptr) {
            return;
        }
        Object(*skins, "skins", SkeletonData::kMaxSkins);
        // nlohmann's default object is sorted by key, so skins arrive in byte order of their
        // names, not in the order of the text. It also holds each key once, so no check for
        // duplicate names is needed here.
        for (const auto& skin : skins->items()) {
            const std::string where = "skins." + skin.key();
            SkinData out;
            out.name = Name(skin.key(), where);
            // One list per slot, so that a slot index addresses it directly. Slots this skin does
            // not mention keep an empty list.
            out.slots.resize(data.m_slots.size());
            Object(skin.value(), where, SkeletonData::kMaxSlots);
            for (const auto& slot : skin.value().items()) {
                const std::string slotWhere = where + "." + slot.key();
                // The key needs no Name check: it can only match a slot name that has already
                // passed one.
                const int index = data.FindSlot(slot.key());
                if (index < 0) {
                    Refuse(slotWhere, "names no slot");
                }
                Object(slot.value(), slotWhere, SkeletonData::kMaxAttachmentsPerSlot);
                for (const auto& attachment : slot.value().items()) {
                    const std::string at = slotWhere + "." + attachment.key();
                    CheckMembers(attachment.value(), at, {"sprite", "x", "y", "rotation", "width", "height"});
                    AttachmentData region;
                    region.name = Name(attachment.key(), at);
                    region.sprite = RequiredName(attachment.value(), "sprite", at);
                    constexpr float c = SkeletonData::kMaxCoordinate;
                    region.x = Number(attachment.value(), "x", at, 0.0f, -c, c);
                    region.y = Number(attachment.value(), "y", at, 0.0f, -c, c);
                    region.rotation = Number(attachment.value(), "rotation", at, 0.0f, -c, c);
                    region.width = RequiredNumber(attachment.value(), "width", at, 0.0f, SkeletonData::kMaxSize);
                    region.height = RequiredNumber(attachment.value(), "height", at, 0.0f, SkeletonData::kMaxSize);
                    out.slots[static_cast<std::size_t>(index)].push_back(std::move(region));
                }
            }
            data.m_skins.push_back(std::move(out));
        }
        // "default" first: the skin every lookup falls back to.
        for (std::size_t i = 1; i < data.m_skins.size(); ++i) {
            // Rotating moves one entry to the front and keeps the order of the rest: blue,
            // default, red with i = 1 becomes default, blue, red. When it already stands at 0 the
            // loop, starting at 1, changes nothing.
            if (data.m_skins[i].name == "default") {
                std::rotate(data.m_skins.begin(), data.m_skins.begin() + static_cast<std::ptrdiff_t>(i),
                            data.m_skins.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            }
        }
    }

    // Checks the keys' times: inside the animation, strictly ascending.
    template <class Key>
    static void CheckTimes(const std::vector<Key>& keys, float duration, const std::string& where) {
        // A key exactly at the end is allowed, so an animation of duration 0 can hold one key, at
        // time 0. Times are compared as floats, after narrowing: two that differ in the text but
        // round to the same float are refused.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].time > duration) {
                Refuse(where + "[" + std::to_string(i) + "].time", "lies after the animation's end");
            }
            if (i > 0 && keys[i].time <= keys[i - 1].time) {
                Refuse(where + "[" + std::to_string(i) + "].time", "does not come after the key before it");
            }
        }
    }

    // `total` runs across all timelines of all animations. The count is tested before any key of
    // this array is copied: 64 full timelines of 1024 keys reach 65536 exactly and pass, one key
    // more is refused.
    static const Json& Keys(const Json& value, const std::string& where, std::size_t& total) {
        Array(value, where, SkeletonData::kMaxKeysPerTimeline);
        total += value.size();
        if (total > SkeletonData::kMaxKeysTotal) {
            Refuse(where, "brings the keys past " + std::to_string(SkeletonData::kMaxKeysTotal));
        }
        return value;
    }

    // `fallback` is the value that leaves the set-up pose as it is: 0 for translation, which is
    // added, and 1 for scale, which multiplies. A key giving only "x" therefore leaves y
    // unchanged.
    static std::vector<VectorKey> VectorKeys(const Json& value, const std::string& where, std::size_t& total,
                                             float fallback, float limit) {
        std::vector<VectorKey> keys;
        Keys(value, where, total);
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            CheckMembers(value[i], at, {"time", "x", "y", "curve"});
            VectorKey key;
            key.time = RequiredNumber(value[i], "time", at, 0.0f, SkeletonData::kMaxDuration);
            key.x = Number(value[i], "x", at, fallback, -limit, limit);
            key.y = Number(value[i], "y", at, fallback, -limit, limit);
            key.curve = Curve(value[i], at);
            keys.push_back(key);
        }
        return keys;
    }

    static void ReadAnimations(const Json& root, SkeletonData& data) {
        const Json* animations = Member(root, "animations");
        if (animations == nullptr) {
            return;
        }
        Object(*animations, "animations", SkeletonData::kMaxAnimations);
        // Declared outside the loop so that the limit holds for the whole skeleton, not for each
        // animation.
        std::size_t total = 0;
        for (const auto& animation : animations->items()) {
            const std::string where = "animations." + animation.key();
            CheckMembers(animation.value(), where, {"duration", "bones", "slots"});
            AnimationData out;
            out.name = Name(animation.key(), where);
            out.duration = RequiredNumber(animation.value(), "duration", where, 0.0f, SkeletonData::kMaxDuration);
            if (const Json* bones = Member(animation.value(), "bones")) {
                Object(*bones, where + ".bones", SkeletonData::kMaxBones);
                for (const auto& bone : bones->items()) {
                    const std::string at = where + ".bones." + bone.key();
                    CheckMembers(bone.value(), at, {"translate", "rotate", "scale"});
                    BoneTimeline timeline;
                    // Timelines are stored in byte order of the bone names, not by bone index, so
                    // the bone must be taken from this field and never from the timeline's
                    // position.
                    timeline.bone = data.FindBone(bone.key());
                    if (timeline.bone < 0) {
                        Refuse(at, "names no bone");
                    }
                    if (const Json* keys = Member(bone.value(), "translate")) {
                        timeline.translate =
                            VectorKeys(*keys, at + ".translate", total, 0.0f, SkeletonData::kMaxCoordinate);
                        CheckTimes(timeline.translate, out.duration, at + ".translate");
                    }
                    if (const Json* keys = Member(bone.value(), "scale")) {
                        timeline.scale = VectorKeys(*keys, at + ".scale", total, 1.0f, SkeletonData::kMaxScale);
                        CheckTimes(timeline.scale, out.duration, at + ".scale");
                    }
                    if (const Json* keys = Member(bone.value(), "rotate")) {
                        Keys(*keys, at + ".rotate", total);
                        for (std::size_t i = 0; i < keys->size(); ++i) {
                            const std::string keyAt = at + ".rotate[" + std::to_string(i) + "]";
                            CheckMembers((*keys)[i], keyAt, {"time", "value", "curve"});
                            ScalarKey key;
                            key.time = RequiredNumber((*keys)[i], "time", keyAt, 0.0f, SkeletonData::kMaxDuration);
                            // Unlike x and y of a vector key, the angle has no default: a rotation
                            // key without a value would say nothing.
                            key.value = RequiredNumber((*keys)[i], "value", keyAt, -SkeletonData::kMaxCoordinate,
                                                       SkeletonData::kMaxCoordinate);
                            key.curve = Curve((*keys)[i], keyAt);
                            timeline.rotate.push_back(key);
                        }
                        CheckTimes(timeline.rotate, out.duration, at + ".rotate");
                    }
                    out.bones.push_back(std::move(timeline));
                }
            }
            if (const Json* slots = Member(animation.value(), "slots")) {
                Object(*slots, where + ".slots", SkeletonData::kMaxSlots);
                for (const auto& slot : slots->items()) {
                    const std::string at = where + ".slots." + slot.key();
                    CheckMembers(slot.value(), at, {"attachment"});
                    SlotTimeline timeline;
                    timeline.slot = data.FindSlot(slot.key());
                    if (timeline.slot < 0) {
                        Refuse(at, "names no slot");
                    }
                    if (const Json* keys = Member(slot.value(), "attachment")) {
                        Keys(*keys, at + ".attachment", total);
                        for (std::size_t i = 0; i < keys->size(); ++i) {
                            const std::string keyAt = at + ".attachment[" + std::to_string(i) + "]";
                            CheckMembers((*keys)[i], keyAt, {"time", "name"});
                            AttachmentKey key;
                            key.time = RequiredNumber((*keys)[i], "time", keyAt, 0.0f, SkeletonData::kMaxDuration);
                            // Absent and null differ here: a missing name is refused as a likely
                            // slip, while null is the explicit way to hide the slot and leaves
                            // key.name empty. An empty string is refused by Name, so null is the
                            // only way to get there.
                            const Json* name = Member((*keys)[i], "name");
                            if (name == nullptr) {
                                Refuse(keyAt, "lacks \"name\" (null hides the slot)");
                            }
                            if (!name->is_null()) {
                                key.name = Name(*name, keyAt + ".name");
                            }
                            timeline.attachment.push_back(std::move(key));
                        }
                        // Runs once the whole list is read, since each key is compared with the
                        // one before it.
                        CheckTimes(timeline.attachment, out.duration, at + ".attachment");
                    }
                    out.slots.push_back(std::move(timeline));
                }
            }
            data.m_animations.push_back(std::move(out));
        }
    }
};

// Null stands for a slot index past the skin's lists as well as for a name the slot lacks. The
// pointer leads into this skin and lives no longer than it does.
const AttachmentData* SkinData::Find(std::size_t slot, std::string_view attachment) const noexcept {
    if (slot >= slots.size()) {
        return nullptr;
    }
    for (const AttachmentData& candidate : slots[slot]) {
        if (candidate.name == attachment) {
            return &candidate;
        }
    }
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, std::string name, std::string& error) {
    error.clear();
    if (text.size() > kMaxTextBytes) {
        error = "the text is larger than " + std::to_string(kMaxTextBytes) + " bytes";
        return nullptr;
    }
    // Must precede the parse, as it is there to keep a deep text away from the parser.
    if (NestingDepth(text) > kMaxNesting) {
        error = "the text nests deeper than " + std::to_string(kMaxNesting) + " levels";
        return nullptr;
    }
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value,
    // tested next.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "the text is not JSON";
        return nullptr;
    }
    // Only these two kinds of failure become a refusal; others, such as running out of memory,
    // pass on to the caller. On success `error` stays empty, as cleared above.
    try {
        return SkeletonReader::Read(root, std::move(name));
    } catch (const Refused& refused) {
        error = refused.reason;
    } catch (const Json::exception& failure) {
        // Strings that are not UTF-8 and the like.
        error = failure.what();
    }
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view text, std::string name) {
    std::string error;
    // Copied first, because the name is moved into Parse and would be gone when the message needs
    // it.
    const std::string label = name;
    auto data = Parse(text, std::move(name), error);
    if (!data) {
        Log::ErrorFormat("Skeleton \"{0}\" refused: {1}", label, error);
    }
    return data;
}

// A linear scan, bounded by kMaxBones, so the index fits an int. The reader calls it on the partly
// filled array and relies on it seeing just the bones stored so far.
int SkeletonData::FindBone(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into the data's own array, so whoever keeps it must keep the data alive too,
// as Skeleton does by holding the shared pointer beside its skin.
const SkinData* SkeletonData::FindSkin(std::string_view name) const noexcept {
    for (const SkinData& skin : m_skins) {
        if (skin.name == name) {
            return &skin;
        }
    }
    return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const noexcept {
    for (const AnimationData& animation : m_animations) {
        if (animation.name == name) {
            return &animation;
        }
    }
    return nullptr;
}

// Copies, in the stored order, which is the byte order of the names.
std::vector<std::string> SkeletonData::AnimationNames() const {
    std::vector<std::string> names;
    for (const AnimationData& animation : m_animations) {
        names.push_back(animation.name);
    }
    return names;
}

// "default" leads when there is one; the others follow in byte order.
std::vector<std::string> SkeletonData::SkinNames() const {
    std::vector<std::string> names;
    for (const SkinData& skin : m_skins) {
        names.push_back(skin.name);
    }
    return names;
}

} // namespace Engine
