/*
 * Appends records to a JSON-lines file, working out the folder anew at each call, and formats the
 * time stamps records carry.
 */
#include "engine/services/detail/JsonLines.h"

#include "engine/storage/DataPaths.h"
#include "engine/storage/Files.h"

#include <utility>

namespace Engine::Detail {

std::string DefaultTelemetryFolder() { return DataPaths::PersistentDataPath() + "/telemetry"; }

JsonLinesFile::JsonLinesFile(std::string folder, std::string fileName)
    : m_folder(std::move(folder)), m_fileName(std::move(fileName)) {}

std::string JsonLinesFile::Path() const {
    return (m_folder.empty() ? DefaultTelemetryFolder() : m_folder) + "/" + m_fileName;
}

void JsonLinesFile::Append(std::string_view json) {
    const std::string folder = m_folder.empty() ? DefaultTelemetryFolder() : m_folder;
    std::string line(json);
    line += '\n';
    // Folder and line are made ready before the lock, which then covers only the file work; it
    // orders appends made through this object alone.
    const std::lock_guard lock(m_mutex);
    Files::CreateDirectory(folder);
    Files::AppendAllText(folder + "/" + m_fileName, line);
}

std::string RecordTime(DateTime time) { return time.ToString("yyyy-MM-dd HH:mm:ss"); }

} // namespace Engine::Detail
