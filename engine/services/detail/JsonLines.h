#pragma once
// One JSON-lines record file of the headless platform services
// ("telemetry/analytics.jsonl" ...): each record one line of compact JSON,
// appended and flushed (Files::AppendAllText), so a record either arrives
// whole or, cut short by a crash, as a last line a reader skips.
//
// The folder is the one given, or, when none is, the "telemetry" folder of the
// persistent data folder, read at each write. Append is safe from any thread;
// appends to one file are serialised. A failed write is an IOException to the
// caller.

#include "engine/base/DateTime.h"

#include <mutex>
#include <string>
#include <string_view>

namespace Engine::Detail {

// The folder the headless telemetry writes to when none is given.
std::string DefaultTelemetryFolder();

class JsonLinesFile {
public:
    JsonLinesFile(std::string folder, std::string fileName);

    // The folder, made when missing, and the file's full path.
    std::string Path() const;
    // Appends `json` (one compact JSON value, no line break) and a line feed.
    void Append(std::string_view json);

private:
    std::string m_folder;
    std::string m_fileName;
    std::mutex m_mutex;
};

// "2026-12-27 08:30:00": how records are time-stamped.
std::string RecordTime(DateTime time);

} // namespace Engine::Detail
