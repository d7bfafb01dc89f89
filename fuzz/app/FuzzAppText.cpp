// Reads arbitrary bytes as one of the texts the client takes from outside its
// code. Input: the reader's name on the first line, then the text; a first line
// that names no reader picks one by its first byte.
//
//   settings      the build's settings file
//   text-table    the interface text table, and every text of it used as a format
//   format        a composite format string (texts and master data carry them),
//                 also as a date and a duration format
//   server-time   a date-and-time text as the server and stored preferences write it
//   command-line  the executable's options, the arguments separated by NUL bytes
//
// Beyond not crashing, each reader refuses bad text only in the way it promises
// (SettingsException, FormatException, a usage error), a date it reads is read
// back the same from its full written form, and the server's strict form reads
// the same as the lenient one.

#include "fuzz/Selector.h"

#include "src/App/Settings/Settings.h"
#include "src/App/Text/GameStrings.h"
#include "src/App/Time/ParseUtil.h"

#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/TimeSpan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The executable's own option reader, compiled here under another name for its
// entry point.
#define main QuarnMainUnderFuzz
#include "src/Main.cpp"
#undef main

namespace {

// Arguments of every kind a format item can be given.
const std::array<Engine::FormatArg, 8>& Arguments() {
    static const std::array<Engine::FormatArg, 8> args = {
        Engine::FormatArg(-1234567),
        Engine::FormatArg(std::uint64_t{18446744073709551615ULL}),
        Engine::FormatArg(3.14159),
        Engine::FormatArg(-0.5f),
        Engine::FormatArg("テキスト"),
        Engine::FormatArg(true),
        Engine::FormatArg(Engine::DateTime(2026, 12, 25, 11, 1, 0)),
        Engine::FormatArg(Engine::TimeSpan(1, 2, 3, 4)),
    };
    return args;
}

void Settings(std::string_view text) {
    try {
        const App::Settings settings = App::Settings::FromText(text, "fuzz input");
        for (const std::string_view name :
             {App::SettingNames::ApplicationVersion, App::SettingNames::CheckSalt,
              App::SettingNames::EncryptedPlayerPrefsKey, App::SettingNames::EncryptedPlayerPrefsIv}) {
            if (!settings.Has(name)) __builtin_trap(); // required, so a loaded file has it
            static_cast<void>(settings.GetString(name));
        }
    } catch (const App::SettingsException&) {
    }
}

void Format(std::string_view format) {
    const auto& args = Arguments();
    try {
        static_cast<void>(Engine::FormatArgs(format, std::span<const Engine::FormatArg>(args)));
    } catch (const Engine::FormatException&) {
    }
    for (const Engine::FormatArg& arg : args) {
        try {
            static_cast<void>(Engine::FormatValue(arg, format));
        } catch (const Engine::FormatException&) {
        }
    }
    try {
        static_cast<void>(Engine::DateTime(2024, 2, 29, 23, 59, 59, 999).ToString(format));
    } catch (const Engine::FormatException&) {
    }
    try {
        static_cast<void>(Engine::TimeSpan(-1, -2, -3, -4).ToString(format));
    } catch (const Engine::FormatException&) {
    }
}

void TextTable(std::string_view text) {
    try {
        const GameStrings table(text);
        const auto& args = Arguments();
        for (int value = 0; value < GameStrings::KeyCount; ++value) {
            const auto key = static_cast<GameStrings::Key>(value);
            if (!table.Entry(key)) continue;
            try {
                static_cast<void>(table.FindFormat(key, std::span<const Engine::FormatArg>(args)));
            } catch (const Engine::FormatException&) {
            }
        }
    } catch (const Engine::FormatException&) {
    } catch (const Engine::DuplicateKeyException&) {
    }
}

void ServerTime(std::string_view text) {
    const auto read = Engine::DateTime::TryParse(text);
    if (ParseUtil::TryParse(text) != read) __builtin_trap();
    if (read && Engine::DateTime::TryParse(read->ToString("yyyy-MM-dd HH:mm:ss.fffffff")) != read) __builtin_trap();
    const auto exact = Engine::DateTime::TryParseExact(text, "yyyy-MM-dd HH:mm:ss");
    if (exact && read != exact) __builtin_trap(); // the server's strict form is one the lenient reader takes
}

void CommandLine(std::string_view text) {
    std::vector<std::string> arguments{"quarn"};
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    bool helpOnly = false;
    const auto options = ParseOptions(static_cast<int>(arguments.size()), argv.data(), helpOnly);
    if (options && !helpOnly) {
        if (options->dataDir.empty() || options->resourcesDir.empty() || !(options->fps > 0.0)) __builtin_trap();
        if ((options->frames && *options->frames <= 0) || (options->seconds && !(*options->seconds > 0.0))) {
            __builtin_trap();
        }
    }
}

struct Reader {
    std::string_view name;
    void (*read)(std::string_view text);
};

constexpr std::array<Reader, 5> kReaders = {{
    {"settings", Settings},
    {"text-table", TextTable},
    {"format", Format},
    {"server-time", ServerTime},
    {"command-line", CommandLine},
}};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::Selected input = Fuzz::Select(data, size);
    for (const Reader& reader : kReaders) {
        if (reader.name == input.name) {
            reader.read(input.body);
            return 0;
        }
    }
    kReaders[Fuzz::PickByFirstByte(input.name, kReaders.size())].read(input.body);
    return 0;
}
