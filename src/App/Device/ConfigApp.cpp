/*
 * Names the application to the platform at start-up and later builds a text report from the build,
 * the server address and the device facts. The report reads the version back from the platform, so
 * ConfigureApplication has to run first for it to show the settings' version.
 */
#include "src/App/Device/ConfigApp.h"

#include "src/App/Device/BuildResources.h"
#include "src/App/Settings/Settings.h"
#include "src/Data/ServerAddress/Global.h"

#include "engine/services/Application.h"

namespace App {

void ConfigApp::ConfigureApplication() {
    Engine::Application::SetProductName(std::string(ProductName));
    Engine::Application::SetVersion(Settings::Current().GetString(SettingNames::ApplicationVersion));
}

std::string ConfigApp::GetSystemInfo() {
    // Parses the built-in manifest anew for each report.
    const BuildResources build;
    const std::string version = Engine::Application::Version();
    const Engine::DeviceInfo& device = Engine::Application::Device();
    // Spells booleans as words, where std::to_string would give 1 or 0.
    const auto flag = [](bool value) { return std::string(value ? "True" : "False"); };

    std::string info = "\n--- ビルド & デバイス情報 ---\n\n";
    // Appends to info by reference, so the order of the calls below is the order of the lines in
    // the report.
    const auto line = [&info](std::string_view name, const std::string& value) {
        info += name;
        info += value;
        info += '\n';
    };
    line("application version: ", version);
    // Version 1.2.0 with a revision starting 0123abcd gives "1.2.0-#0123abcd"; the "#" comes from
    // getPrettyCommitId, and without a manifest it stands alone after the hyphen.
    line("buildId: ", version + "-" + build.getPrettyCommitId());
    line("buildType: ", build.getBuildTypeDescription());
    line("server: ", Const::Global::GetApiBaseUrl());
    line("operatingSystem: ", device.operatingSystem);
    line("deviceModel: ", device.deviceModel);
    line("deviceName: ", device.deviceName);
    // Enumerations go through their name functions, so the report shows words instead of numbers.
    line("deviceType: ", Engine::DeviceTypeName(device.deviceType));
    line("deviceUniqueIdentifier: ", device.deviceUniqueIdentifier);
    line("graphicsDeviceID: ", std::to_string(device.graphicsDeviceID));
    line("graphicsDeviceName: ", device.graphicsDeviceName);
    line("graphicsDeviceType: ", Engine::GraphicsDeviceTypeName(device.graphicsDeviceType));
    line("graphicsDeviceVendor: ", device.graphicsDeviceVendor);
    line("graphicsDeviceVendorID: ", std::to_string(device.graphicsDeviceVendorID));
    line("graphicsDeviceVersion: ", device.graphicsDeviceVersion);
    line("graphicsMemorySize: ", std::to_string(device.graphicsMemorySize));
    line("graphicsMultiThreaded: ", flag(device.graphicsMultiThreaded));
    line("graphicsShaderLevel: ", std::to_string(device.graphicsShaderLevel));
    line("maxTextureSize: ", std::to_string(device.maxTextureSize));
    line("processorCount: ", std::to_string(device.processorCount));
    line("processorType: ", device.processorType);
    line("supportedRenderTargetCount: ", std::to_string(device.supportedRenderTargetCount));
    info += "systemMemorySize: " + std::to_string(device.systemMemorySize); // the last, without a line feed
    return info;
}

} // namespace App
