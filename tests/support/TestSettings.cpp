/*
 * Parses the build's settings file as JSON, swaps members in it and passes the text through
 * App::Settings again.
 */
#include "tests/support/TestSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace TestSupport {

App::Settings BuildSettingsWith(const std::map<std::string, std::string>& replaced) {
    std::ifstream in(App::Settings::DefaultPath(QUARN_RESOURCES_DIR));
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str());
    // Values go in as JSON strings: "5" is written with its quotes, not as a number.
    for (const auto& [name, value] : replaced) json[name] = value;
    return App::Settings::FromText(json.dump(), "test settings");
}

std::size_t JsonSize(std::string_view text) { return nlohmann::json::parse(text).size(); }

} // namespace TestSupport
