/*
 * Builds one tagged line from a text and a colour and sends it to the engine log.
 */
#include "src/Debug/CustomDebug.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace {

int Channel(float value) {
    // Clamping would let NaN through to the rounding; infinities give 0 here too, not 255.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::string CustomDebug::ToRgbaHex(Engine::Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(8);
    for (const float channel : {color.r, color.g, color.b, color.a}) {
        const int v = Channel(channel);
        // High digit first: a channel of 0.5 becomes 127.5, rounds to 128 and is written "80".
        text.push_back(kDigits[v / 16]);
        text.push_back(kDigits[v % 16]);
    }
    return text;
}

void CustomDebug::Log(std::string_view logText, Engine::Color color) {
    std::string line = "<color=#" + ToRgbaHex(color) + ">";
    line.append(logText);
    line.append("</color>");
    Engine::Log::Info(line);
}
