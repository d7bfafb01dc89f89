/*
 * Keeps one process-wide table from a type to its named entries and its links to base classes. Add
 * and AddBaseLink fill it, and Find searches it depth first, bases in the order they were linked.
 * Find makes a whole pass for fields before one for properties, so a field on a distant base wins
 * over a property on the type itself.
 */
#include "engine/core/Members.h"

#include <deque>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {

struct BaseLink {
    std::type_index base;
    // Under multiple inheritance a base may sit at another address than the whole object, so each
    // step up must convert the pointer before an entry's getter or setter casts it back.
    void* (*toBase)(void*);
};

struct TypeMembers {
    // A deque, so that entries found earlier stay where they are.
    std::deque<MemberEntry> entries;
    std::vector<BaseLink> bases;
};

std::unordered_map<std::type_index, TypeMembers>& Types() {
    // Built on first use, so registrations made during static initialisation find it ready.
    static std::unordered_map<std::type_index, TypeMembers> types;
    return types;
}

MemberRegistry::Found FindIn(std::type_index type, void* object, std::string_view name, MemberEntry::Access access,
                             int depth) {
    auto& types = Types();
    const auto at = types.find(type);
    // A cycle of AddBase calls cannot loop for ever.
    if (at == types.end() || depth > 64) {
        return {};
    }
    for (const MemberEntry& entry : at->second.entries) {
        if (entry.access == access && entry.name == name) {
            return {&entry, object};
        }
    }
    for (const BaseLink& link : at->second.bases) {
        if (auto found = FindIn(link.base, link.toBase(object), name, access, depth + 1); found.entry) {
            return found;
        }
    }
    return {};
}

} // namespace

MemberRegistry::Found MemberRegistry::Find(std::type_index type, void* object, std::string_view name) {
    if (object == nullptr) {
        return {};
    }
    if (auto field = FindIn(type, object, name, MemberEntry::Access::Field, 0); field.entry) {
        return field;
    }
    return FindIn(type, object, name, MemberEntry::Access::Property, 0);
}

void MemberRegistry::Add(std::type_index type, MemberEntry entry) {
    auto& entries = Types()[type].entries;
    for (MemberEntry& existing : entries) {
        if (existing.name == entry.name && existing.access == entry.access) {
            // Overwritten in place, so an entry pointer handed out earlier stays valid and sees
            // the new getter and setter.
            existing = std::move(entry);
            return;
        }
    }
    entries.push_back(std::move(entry));
}

void MemberRegistry::AddBaseLink(std::type_index derived, std::type_index base, void* (*toBase)(void*)) {
    auto& bases = Types()[derived].bases;
    for (BaseLink& link : bases) {
        if (link.base == base) {
            link.toBase = toBase;
            return;
        }
    }
    bases.push_back(BaseLink{base, toBase});
}

} // namespace Engine
