#pragma once
// A written record of a battle's events: one line per event of the battle bus,
// "<frame> <event>[ <values>]", the frame counted from the recorder's creation.
// The values are what the event carries, written without addresses or times
// of the machine, so two runs of one battle on one seed give the same lines:
// numbers (floats with six significant digits), a unit as "ally|enemy <unit id>",
// a hit as its receiver, damage and "critical"/"avoided", the Bastion as its
// hit points. Events whose payload is an opaque record (a shot, a skill
// execution, the strategy attack's attacker) are written by name.
//
// Listens from construction until Stop() or destruction. Main thread only, as
// the bus.

#include "src/Battle/Engine/Event/IEventBus.h"

#include "engine/rx/CompositeDisposable.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace AppBattle {

class BattleEventRecorder {
public:
    using FrameSource = std::function<std::int64_t()>;

    // `frame` gives the current frame (the engine's frame count by default).
    explicit BattleEventRecorder(const IEventBus& bus, FrameSource frame = {});
    ~BattleEventRecorder();
    BattleEventRecorder(const BattleEventRecorder&) = delete;
    BattleEventRecorder& operator=(const BattleEventRecorder&) = delete;

    void Stop();

    const std::vector<std::string>& Lines() const { return m_Lines; }
    // Every line followed by "\n".
    void WriteTo(std::ostream& out) const;
    // Writes the lines to a file, replacing it; Engine::Exception when it
    // cannot be written whole.
    void Save(const std::string& path) const;

private:
    void Add(const char* name, const std::string& values = {});

    FrameSource m_Frame;
    std::int64_t m_StartFrame = 0;
    std::vector<std::string> m_Lines;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle
