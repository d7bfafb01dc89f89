/*
 * Gathers what the running system tells about itself into a DeviceInfo: FromMachine asks uname,
 * sysconf, /proc and /sys, and fills the graphics fields with constants of the software renderer.
 * A source that cannot be read does not stop it; the field stays empty or zero, or becomes
 * kUnsupportedIdentifier for the model and the identifier. The machine id goes no further than
 * AppScopedDeviceId, which hashes it with the product name.
 */
#include "engine/services/DeviceInfo.h"

#include "engine/storage/Files.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace Engine {

const char* DeviceTypeName(DeviceType type) {
    switch (type) {
    case DeviceType::Unknown:
        return "Unknown";
    case DeviceType::Handheld:
        return "Handheld";
    case DeviceType::Console:
        return "Console";
    case DeviceType::Desktop:
        return "Desktop";
    }
    // Reached only by a value that is none of the enumerators, such as a number cast to the type.
    return "Unknown";
}

const char* GraphicsDeviceTypeName(GraphicsDeviceType type) {
    return type == GraphicsDeviceType::Software ? "Software" : "Null";
}

namespace {

std::string Trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    // Blank text has no first character to keep, and substr would throw if given npos as its
    // start.
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // A file that does not open leaves the line empty, so callers treat a missing file and a blank
    // first line alike.
    if (in) std::getline(in, line);
    return Trimmed(line);
}

// The value of the first "key : value" line of a /proc file whose key is `key`.
std::string ProcValue(const std::string& path, std::string_view key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Only the first colon splits the line, so a value may hold colons itself. Trimming the
        // key drops the padding that /proc puts before the colon.
        if (Trimmed(line.substr(0, colon)) == key) return Trimmed(line.substr(colon + 1));
    }
    return {};
}

std::string MachineId() {
    // The second path is read only when the first yields nothing.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = FirstLine(path);
        if (!id.empty()) return id;
    }
    return {};
}

} // namespace

std::string AppScopedDeviceId(std::string_view machineId, std::string_view productName) {
    // Without this check every machine lacking an id would share one key, and so one identifier
    // per product.
    if (machineId.empty()) return std::string(kUnsupportedIdentifier);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), machineId.data(), static_cast<int>(machineId.size()),
             reinterpret_cast<const unsigned char*>(productName.data()), productName.size(), digest,
             &length) == nullptr ||
        length < 16) {
        return std::string(kUnsupportedIdentifier);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned int i = 0; i < 16; ++i) {
        // Each byte gives two digits, high half first: 0xa7 becomes "a7". The 16 bytes checked for
        // above make the 32 digits.
        id += kHex[digest[i] >> 4];
        id += kHex[digest[i] & 0x0f];
    }
    return id;
}

DeviceInfo DeviceInfo::FromMachine(std::string_view productName) {
    DeviceInfo info;
    // Zeroed, so that machine reads as an empty string further down even when uname fails.
    utsname system{};
    if (uname(&system) == 0) {
        info.operatingSystem = std::string(system.sysname) + " " + system.release;
        info.deviceName = system.nodename;
    }
    info.deviceModel = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (info.deviceModel.empty()) info.deviceModel = std::string(kUnsupportedIdentifier);
    info.deviceType = DeviceType::Desktop;
    info.deviceUniqueIdentifier = AppScopedDeviceId(MachineId(), productName);
    info.graphicsDeviceName = "quarn software renderer";
    info.graphicsDeviceType = GraphicsDeviceType::Software;
    info.graphicsDeviceVendor = "quarn";
    info.graphicsDeviceVersion = "Software 1.0";
    // Drawn in system memory: no memory of its own, one thread, one target.
    info.graphicsMemorySize = 0;
    info.graphicsMultiThreaded = false;
    info.graphicsShaderLevel = 0;
    info.maxTextureSize = 16384;
    info.supportedRenderTargetCount = 1;
    info.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    info.processorType = ProcValue("/proc/cpuinfo", "model name");
    if (info.processorType.empty()) info.processorType = system.machine;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for a value it cannot tell, which leaves the size at 0. The product is
    // taken in long long because it may not fit a 32-bit long: 4194304 pages of 4096 bytes are
    // 17179869184 bytes, stored as 16384.
    if (pages > 0 && pageSize > 0) {
        constexpr long long kMegabyte = 1024LL * 1024LL;
        info.systemMemorySize = static_cast<int>(static_cast<long long>(pages) * pageSize / kMegabyte);
    }
    return info;
}

} // namespace Engine
