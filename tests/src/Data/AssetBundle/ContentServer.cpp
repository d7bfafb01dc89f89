/*
 * Packs small folders of test files into bundles and serves them over loopback HTTPS, with faults
 * on demand. Store packs a bundle, scrambles it where needed and records its CRC; Publish then
 * turns the stored bundles into the manifest and list bodies, which are empty until then. The
 * handlers share bundles, bodies and fault counts with the test under m_mutex, so a method that
 * holds this lock must not call another that takes it. Request counts come from the server's own
 * record instead.
 */
#include "tests/src/Data/AssetBundle/ContentServer.h"

#include "src/Data/AssetBundle/BundleDescrambler.h"

#include "engine/crypto/Crc32.h"
#include "tools/bundle-pack/BundlePacker.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace BundleTests {

namespace {

// The process id keeps test programs running side by side apart, the counter keeps calls within
// one process apart. A folder left by an earlier process with the same id is cleared first, so no
// stale file gets packed.
std::filesystem::path ScratchFolder() {
    static int counter = 0;
    auto folder = std::filesystem::temp_directory_path() /
                  ("quarn-bundle-pack-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadFixture(const std::string& relative) {
    std::ifstream in(std::string(QUARN_FIXTURES_DIR) + "/" + relative, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + relative);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::vector<PackedFile> SpriteSheet(const std::string& name, const std::vector<std::string>& sprites, int x) {
    std::string cuts;
    for (const std::string& sprite : sprites) cuts += sprite + " " + std::to_string(x) + " 0 2 2\n";
    return {PackedFile{name + ".png", ReadFixture("assets/pack/icons/itemicon.png")},
            PackedFile{name + ".sprites", cuts}};
}

PackedFile TemplateEntry(const std::string& name, const std::string& registeredPath) {
    return PackedFile{name + ".template", registeredPath};
}

PackedFile TextEntry(const std::string& name, const std::string& text) { return PackedFile{name + ".txt", text}; }

std::vector<std::uint8_t> PackBundle(const std::string& bundleName, const std::vector<PackedFile>& files) {
    const auto folder = ScratchFolder();
    for (const PackedFile& file : files) WriteFile(folder / file.path, file.bytes);
    auto bytes = BundlePack::PackFolder(folder.string(), bundleName);
    std::filesystem::remove_all(folder);
    return bytes;
}

// The certificate has to exist before the server built from it, which the order of the members in
// the header ensures. The handlers read the bodies at each request, so Publish need not register
// these routes again.
ContentServer::ContentServer()
    : m_certificate(std::make_unique<TestSupport::LoopbackCertificate>()),
      m_server(std::make_unique<TestSupport::LoopbackServer>(*m_certificate)) {
    const std::string folder = kFolder;
    m_server->Handle("GET", folder + "Android", [this](const TestSupport::LoopbackRequest&) {
        std::lock_guard lock(m_mutex);
        if (m_manifestFailures > 0) {
            --m_manifestFailures;
            return TestSupport::LoopbackReply{500, "manifest unavailable"};
        }
        TestSupport::LoopbackReply reply{200, m_manifestBody};
        reply.contentType = "application/octet-stream";
        return reply;
    });
    m_server->Handle("GET", folder + "assetbundles.csv", [this](const TestSupport::LoopbackRequest&) {
        std::lock_guard lock(m_mutex);
        if (m_listFailures > 0) {
            --m_listFailures;
            return TestSupport::LoopbackReply{500, "list unavailable"};
        }
        return TestSupport::LoopbackReply{200, m_listBody};
    });
}

// The server goes first: its end lets held requests finish, and their handlers
// read the bundles and bodies below it.
ContentServer::~ContentServer() { m_server.reset(); }

std::string ContentServer::Host() const { return m_server->Url(""); }

void ContentServer::Store(const std::string& name, const std::vector<PackedFile>& files, bool listed, int version) {
    Bundle bundle;
    bundle.files = files;
    bundle.version = version;
    bundle.listedInManifest = listed;
    // bundle.files keeps the caller's list without the version entry. ChangeBundle passes that
    // list back in here, and would otherwise add a second version.txt.
    std::vector<PackedFile> withVersion = files;
    // A text entry that differs per version, so that a changed bundle has new bytes.
    withVersion.push_back(TextEntry("version", std::to_string(version)));
    bundle.packed = PackBundle(name, withVersion);
    bundle.served = bundle.packed;
    if (name != "scenes") BundleDescrambler::FromSettings().Apply(bundle.served);
    // Taken over the bytes as served, after any scrambling, so it matches what a client downloads.
    bundle.crc = Engine::Crypto::Crc32(bundle.served);

    std::lock_guard lock(m_mutex);
    if (!m_bundles.count(name)) m_order.push_back(name);
    // Requests get the new bytes from here on, while the manifest and list bodies stay as they
    // were until Publish. Between the two, the served CRC can differ from the listed one.
    m_bundles[name] = std::move(bundle);
    m_server->Handle("GET", std::string(kFolder) + name,
                     [this, name](const TestSupport::LoopbackRequest&) { return ServeBundle(name); });
}

void ContentServer::AddBundle(const std::string& name, const std::vector<PackedFile>& files, bool listedInManifest) {
    Store(name, files, listedInManifest, 1);
}

void ContentServer::ChangeBundle(const std::string& name) {
    Bundle old;
    {
        // Copied in a scope of its own because Store locks m_mutex itself, and one thread cannot
        // lock a std::mutex twice.
        std::lock_guard lock(m_mutex);
        old = m_bundles.at(name);
    }
    Store(name, old.files, old.listedInManifest, old.version + 1);
}

// The route stays registered, so later requests still reach ServeBundle and get 404. The manifest
// and list bodies are left alone until the next Publish.
void ContentServer::RemoveBundle(const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_bundles.erase(name);
    m_order.erase(std::find(m_order.begin(), m_order.end(), name));
}

void ContentServer::Publish() {
    const auto folder = ScratchFolder();
    std::vector<std::string> manifestFiles;
    std::string list;
    {
        std::lock_guard lock(m_mutex);
        for (const std::string& name : m_order) {
            const Bundle& bundle = m_bundles.at(name);
            if (bundle.listedInManifest) {
                const auto file = folder / (std::to_string(manifestFiles.size()) + ".bundle");
                // The manifest is made from the container before scrambling, while the list below
                // takes CRC and size from the served bytes.
                WriteFile(file, std::string(bundle.packed.begin(), bundle.packed.end()));
                manifestFiles.push_back(file.string());
            }
            char crc[16];
            // Eight hex digits with leading zeros: 0xbeef is written as 0000beef. With the
            // terminator that takes 9 of the 16 bytes.
            std::snprintf(crc, sizeof(crc), "%08x", bundle.crc);
            if (!list.empty()) list += ",\n";
            // Bundles left out of the manifest are listed here all the same.
            list += "\"" + name + "\"," + crc + "," + std::to_string(bundle.served.size());
        }
    }
    const auto manifest = BundlePack::PackManifest(manifestFiles, "android");
    std::filesystem::remove_all(folder);
    // The lock is not held while the manifest is packed, so requests need not wait for that; both
    // bodies then change under one lock.
    std::lock_guard lock(m_mutex);
    m_manifestBody.assign(manifest.begin(), manifest.end());
    m_listBody = list;
}

// The reference points into the map entry: a later ChangeBundle shows through it, and RemoveBundle
// ends its life. Copy the bytes to compare them before and after a change.
const std::vector<std::uint8_t>& ContentServer::Served(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    return m_bundles.at(name).served;
}

std::uint32_t ContentServer::Crc(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    return m_bundles.at(name).crc;
}

std::string ContentServer::ListText() const {
    std::lock_guard lock(m_mutex);
    return m_listBody;
}

void ContentServer::SetListBody(std::string body) {
    std::lock_guard lock(m_mutex);
    m_listBody = std::move(body);
}

// Replaces any plan the bundle already has, so counts do not add up. Plans are kept by name, apart
// from the bundles, and outlive ChangeBundle and RemoveBundle.
void ContentServer::FailNext(const std::string& name, Fault fault, int times) {
    std::lock_guard lock(m_mutex);
    m_faults[name] = FaultPlan{fault, times};
}

void ContentServer::FailAlways(const std::string& name, Fault fault) {
    std::lock_guard lock(m_mutex);
    // ServeBundle does not count -1 down, so the fault stays until another call replaces the plan.
    m_faults[name] = FaultPlan{fault, -1};
}

void ContentServer::FailManifest(int times) {
    std::lock_guard lock(m_mutex);
    m_manifestFailures = times;
}

TestSupport::LoopbackReply ContentServer::ServeBundle(const std::string& name) {
    std::lock_guard lock(m_mutex);
    const auto found = m_bundles.find(name);
    if (found == m_bundles.end()) return TestSupport::LoopbackReply{404, "no such bundle"};
    // A copy, so the faults below leave the stored bytes intact for the next request.
    std::string body(found->second.served.begin(), found->second.served.end());
    auto fault = m_faults.find(name);
    if (fault != m_faults.end() && fault->second.remaining != 0) {
        if (fault->second.remaining > 0) --fault->second.remaining;
        switch (fault->second.fault) {
        case Fault::Http500:
            return TestSupport::LoopbackReply{500, "server error"};
        case Fault::WrongBytes:
            // XOR with a nonzero value always changes the byte. The length stays the same, so a
            // check of the size alone does not notice this fault.
            body[body.size() / 2] = static_cast<char>(body[body.size() / 2] ^ 0x5a);
            break;
        case Fault::Truncated:
            body.resize(body.size() / 2);
            break;
        }
    }
    TestSupport::LoopbackReply reply{200, std::move(body)};
    reply.contentType = "application/octet-stream";
    return reply;
}

void ContentServer::FailList(int times) {
    std::lock_guard lock(m_mutex);
    m_listFailures = times;
}

int ContentServer::BundleRequests(const std::string& name) const {
    int count = 0;
    for (const auto& request : m_server->Requests()) {
        if (request.path == std::string(kFolder) + name) ++count;
    }
    return count;
}

int ContentServer::ManifestRequests() const { return BundleRequests("Android"); }

int ContentServer::ListRequests() const { return BundleRequests("assetbundles.csv"); }

std::vector<std::string> ContentServer::BundleRequestLog() const {
    std::vector<std::string> names;
    const std::string folder = kFolder;
    for (const auto& request : m_server->Requests()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (request.path.rfind(folder, 0) != 0) continue;
        const std::string name = request.path.substr(folder.size());
        if (name != "Android" && name != "assetbundles.csv") names.push_back(name);
    }
    return names;
}

} // namespace BundleTests
