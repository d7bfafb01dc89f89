/*
 * Joins a tag's prefix and the formatted text into one line and logs it in a single call.
 */
#include "src/App/Diagnostics/FormattedLog.h"

#include "engine/base/Log.h"

#include <string>

void FormattedLog::LogArgs(Tag tag, std::string_view format, std::span<const Engine::FormatArg> args) {
    std::string line(Prefix(tag));
    // A format exception leaves from here, before anything is logged.
    Engine::AppendFormatArgs(line, format, args);
    Engine::Log::Info(line);
}

std::string_view FormattedLog::Prefix(Tag tag) {
    switch (tag) {
    case Tag::ASSETBUNDLE:
        return "[Bundles:g]";
    case Tag::NETWORK:
        return "[Network:c]";
    case Tag::SCENE:
        return "[Scene]";
    }
    return {};
}
