#pragma once
// A content server on loopback HTTPS for the bundle tests: real bundles packed by
// the packing tool's library from small test folders, scrambled with the build's
// pad as the real server stores them (the "scenes" bundle is not), the manifest
// bundle that lists them, and the bundle list "assetbundles.csv".
//
//   ContentServer content;
//   content.AddBundle("sprites/01_permanent/itemicon/itemicon", {SpriteSheet("itemicon", {"item_icon_1"})});
//   content.Publish();                          // manifest and list from what was added
//   content.FailNext("scenes", Fault::Http500); // the next request of that bundle fails
//
// Bundles are served under "/assetbundle/000000/EncryptedAndroid/", the folder of
// asset-bundle version 0. Safe to change between frames; the server's threads read
// the published content under a lock.

#include "tests/support/LoopbackServer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace BundleTests {

// One file of a bundle's folder: its path inside the folder and its bytes.
struct PackedFile {
    std::string path;
    std::string bytes;
};

// A packed texture named `name` with one 2 x 2 pixel sprite per sprite name, each
// cut at column `x` (0 or 2) of the 4 x 2 fixture picture, so tests can tell sheets apart.
std::vector<PackedFile> SpriteSheet(const std::string& name, const std::vector<std::string>& sprites, int x = 0);
// A template entry named `name` that names the registered template `registeredPath`.
PackedFile TemplateEntry(const std::string& name, const std::string& registeredPath);
PackedFile TextEntry(const std::string& name, const std::string& text);

// The container bytes of a folder with these files, packed under the bundle name.
std::vector<std::uint8_t> PackBundle(const std::string& bundleName, const std::vector<PackedFile>& files);

enum class Fault {
    Http500,    // the server answers 500
    WrongBytes, // the body has one byte changed (its CRC does not match)
    Truncated,  // the body is cut to half (what a broken upload looks like)
};

class ContentServer {
public:
    static constexpr const char* kFolder = "/assetbundle/000000/EncryptedAndroid/";

    ContentServer();
    ~ContentServer();

    // "https://127.0.0.1:<port>", the setting of the content server.
    std::string Host() const;
    const TestSupport::LoopbackCertificate& Certificate() const { return *m_certificate; }

    // Adds or replaces a bundle; the manifest lists it unless told otherwise.
    // Takes effect at the next Publish.
    void AddBundle(const std::string& name, const std::vector<PackedFile>& files, bool listedInManifest = true);
    // Changes a bundle's content (and so its CRC).
    void ChangeBundle(const std::string& name);
    void RemoveBundle(const std::string& name);
    // Builds the manifest and the list from the bundles added, in the order added.
    void Publish();

    // The bytes served for the bundle (scrambled unless it is "scenes"), its CRC.
    const std::vector<std::uint8_t>& Served(const std::string& name) const;
    std::uint32_t Crc(const std::string& name) const;
    std::string ListText() const;
    // Replaces the list body as served (until the next Publish).
    void SetListBody(std::string body);

    // The next `times` requests of the bundle meet the fault.
    void FailNext(const std::string& name, Fault fault, int times = 1);
    // Every request of the bundle meets the fault.
    void FailAlways(const std::string& name, Fault fault);
    // The manifest (or the list) request answers 500 the next `times` times.
    void FailManifest(int times);
    void FailList(int times);

    // Requests received for a bundle (by name), for the manifest, and for the list.
    int BundleRequests(const std::string& name) const;
    int ManifestRequests() const;
    int ListRequests() const;
    // Every bundle request's names, in arrival order.
    std::vector<std::string> BundleRequestLog() const;

    TestSupport::LoopbackServer& Server() { return *m_server; }

private:
    struct Bundle {
        std::vector<std::uint8_t> packed; // as the packer wrote it
        std::vector<std::uint8_t> served; // as the server stores it
        std::uint32_t crc = 0;
        bool listedInManifest = true;
        int version = 0;
        std::vector<PackedFile> files;
    };
    struct FaultPlan {
        Fault fault = Fault::Http500;
        int remaining = 0; // -1: always
    };

    TestSupport::LoopbackReply ServeBundle(const std::string& name);
    void Store(const std::string& name, const std::vector<PackedFile>& files, bool listed, int version);

    std::unique_ptr<TestSupport::LoopbackCertificate> m_certificate;
    std::unique_ptr<TestSupport::LoopbackServer> m_server;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_order;
    std::map<std::string, Bundle> m_bundles;
    std::map<std::string, FaultPlan> m_faults;
    std::string m_manifestBody;
    std::string m_listBody;
    int m_manifestFailures = 0;
    int m_listFailures = 0;
};

} // namespace BundleTests
