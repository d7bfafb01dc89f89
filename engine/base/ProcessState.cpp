#include "engine/base/ProcessState.h"

#include "engine/base/Log.h"

#include <mutex>

namespace Engine {

namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
};

// Never destroyed: state that lives until the process ends may register a reset
// from a static destructor's path, after this would have gone.
Registry& TheRegistry() {
    static auto* registry = new Registry();
    return *registry;
}

} // namespace

void RegisterProcessStateReset(std::string_view name, std::function<void()> reset) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.entries.push_back(Entry{std::string(name), std::move(reset)});
}

void ResetProcessState() {
    std::vector<Entry> taken;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        taken.swap(registry.entries);
    }
    // Outside the lock: a reset may destroy state whose end registers again.
    for (auto entry = taken.rbegin(); entry != taken.rend(); ++entry) {
        try {
            entry->reset();
        } catch (const std::exception& error) {
            Log::Error("Resetting " + entry->name + " failed: " + error.what());
        }
    }
}

std::vector<std::string> RegisteredProcessState() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<std::string> names;
    names.reserve(registry.entries.size());
    for (const Entry& entry : registry.entries) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace Engine
