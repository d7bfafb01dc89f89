#pragma once
// The facts of the device the client runs on, as a support report lists them.
// The host fills them; headless they are read from the machine (FromMachine).

#include <string>
#include <string_view>

namespace Engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };
const char* DeviceTypeName(DeviceType type);

// How frames are drawn: Null without any drawing, Software for the engine's
// own renderer.
enum class GraphicsDeviceType { Null, Software };
const char* GraphicsDeviceTypeName(GraphicsDeviceType type);

struct DeviceInfo {
    std::string operatingSystem;
    std::string deviceModel;
    std::string deviceName;
    DeviceType deviceType = DeviceType::Unknown;
    // An identifier of this device for this application only (AppScopedDeviceId).
    std::string deviceUniqueIdentifier;
    int graphicsDeviceID = 0;
    std::string graphicsDeviceName;
    GraphicsDeviceType graphicsDeviceType = GraphicsDeviceType::Null;
    std::string graphicsDeviceVendor;
    int graphicsDeviceVendorID = 0;
    std::string graphicsDeviceVersion;
    // Megabytes.
    int graphicsMemorySize = 0;
    bool graphicsMultiThreaded = false;
    int graphicsShaderLevel = 0;
    int maxTextureSize = 0;
    int processorCount = 0;
    std::string processorType;
    int supportedRenderTargetCount = 0;
    // Megabytes.
    int systemMemorySize = 0;

    // The machine's facts: the kernel's name and release, the machine's model
    // and host name, a desktop, the engine's software renderer, the processors
    // and memory as the system reports them. `productName` scopes the device
    // identifier.
    static DeviceInfo FromMachine(std::string_view productName);
};

// What stands for a fact the device does not tell.
inline constexpr std::string_view kUnsupportedIdentifier = "n/a";

// The device identifier an application sees: the first 128 bits, as 32
// lower-case hexadecimal digits, of HMAC-SHA-256 keyed with the machine id
// over the product name, so that every application gets its own stable id and
// none can be traced back to the machine id or matched with another
// application's. kUnsupportedIdentifier for an empty machine id.
std::string AppScopedDeviceId(std::string_view machineId, std::string_view productName);

} // namespace Engine
