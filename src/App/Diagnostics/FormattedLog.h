#pragma once
// Tagged information lines in the engine log: a prefix naming the part of the
// client that wrote the line ("[Bundles:g]" asset bundles, "[Network:c]" the
// network, "[Scene]" scenes and local data), then the composite-formatted text.

#include "engine/base/Format.h"

#include <span>
#include <string_view>

class FormattedLog {
public:
    enum class Tag : int {
        ASSETBUNDLE = 0,
        NETWORK = 1,
        SCENE = 2,
    };

    // Writes Prefix(tag) + Engine::Format(format, args...) as an information line.
    // A malformed format throws Engine::FormatException, as the formatter does.
    template <typename... Args>
    static void Log(Tag tag, std::string_view format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            LogArgs(tag, format, {});
        } else {
            const Engine::FormatArg packed[] = {Engine::FormatArg(args)...};
            LogArgs(tag, format, std::span<const Engine::FormatArg>(packed, sizeof...(Args)));
        }
    }

    template <typename... Args>
    static void LogAssetBundles(std::string_view format, const Args&... args) {
        Log(Tag::ASSETBUNDLE, format, args...);
    }

    template <typename... Args>
    static void LogScene(std::string_view format, const Args&... args) {
        Log(Tag::SCENE, format, args...);
    }

    // The non-template core of Log.
    static void LogArgs(Tag tag, std::string_view format, std::span<const Engine::FormatArg> args);

    // The prefix of a tag; a value outside the enumeration has none.
    static std::string_view Prefix(Tag tag);
};
