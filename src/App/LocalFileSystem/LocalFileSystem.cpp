/*
 * Stores named texts as encrypted files and reads them back. The master data methods turn a name
 * into a path and pass it to the general methods, which do the file work and, in release form, the
 * encryption with a key and IV fetched from the settings on each use. Saving and loading must
 * derive the same path, key and IV, or a stored file is no longer found or readable. The
 * development tools at the end reuse the same naming and encryption for copies kept among the
 * built-in resources.
 */
#include "src/App/LocalFileSystem/LocalFileSystem.h"

#include "src/App/Settings/Settings.h"
#include "src/Data/ZR/CryptoUtil.h"
#include "src/Data/ZR/Encrypt.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Files.h"

#if QUARN_DEVELOPMENT_BUILD
#include "engine/base/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"
#endif

#include <algorithm>
#include <optional>
#include <string>

namespace App {

namespace {

constexpr std::size_t kCipherTextLength = 32;

// A cipher setting of the build, checked on every use so that a wrong setting
// fails loudly at the first save or load instead of writing unreadable files.
const std::string& CipherSetting(std::string_view name) {
    const Settings& settings = Settings::Current();
    const std::string& value = settings.GetString(name);
    const bool printable = std::all_of(value.begin(), value.end(), [](char c) {
        // Without the cast, bytes above 0x7f would be negative where char is signed. The range
        // starts after the space (0x20), so a stray blank or line break in the setting is refused.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x21 && byte <= 0x7e;
    });
    if (value.size() != kCipherTextLength || !printable) {
        // Names the setting and its file but leaves out the value, which is secret.
        throw SettingsException("settings file \"" + settings.Origin() + "\": setting \"" + std::string(name) +
                                "\" must be 32 printable ASCII characters");
    }
    return value;
}

const std::string& Key() { return CipherSetting(LocalFileSystem::KeySettingName); }

const std::string& Iv() { return CipherSetting(LocalFileSystem::IvSettingName); }

// The plain text of a stored cipher text; none when it is not Base64 or does not
// decrypt (the file is damaged or foreign).
std::optional<std::string> Decrypt(std::string_view stored) {
    // Only a format error means a bad file. Other exceptions, such as a wrong key setting, pass
    // through, so they are not mistaken for a missing file.
    try {
        return ZR::Encrypt::decryptData(stored, Key(), Iv());
    } catch (const Engine::FormatException&) {
        return std::nullopt;
    }
}

std::string FileNameOf(const std::string& path) {
    // "/data/Master/ab" gives "ab"; a path without a slash comes back whole.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool LocalFileSystem::SaveLocalMasterData(std::string_view iJson, std::string_view iMasterDataName) {
    // Relies on the default iIsRelease of true in each call, so folder name, file name and content
    // all take their release form together.
    return SaveLocalData(GetLocalMasterDataDirectoryPath(), GetLocalMasterDataFileFullPath(iMasterDataName), iJson);
}

std::string LocalFileSystem::LoadLocalMasterData(std::string_view iMasterDataName) {
    return LoadLocalData(GetLocalMasterDataDirectoryPath(), GetLocalMasterDataFileFullPath(iMasterDataName));
}

void LocalFileSystem::DeleteLocalMasterDataAll() { DeleteLocalDataAll(GetLocalMasterDataDirectoryPath()); }

void LocalFileSystem::DeleteLocalMasterData(std::string_view iMasterDataName) {
    DeleteLocalData(GetLocalMasterDataFileFullPath(iMasterDataName));
}

std::string LocalFileSystem::GetLocalMasterDataDirectoryPath(bool iIsRelease) {
    const std::string folder = iIsRelease ? CryptoUtil::Md5Sum(PREFIX_MASTER_NAME) : std::string(PREFIX_MASTER_NAME);
    return Engine::DataPaths::PersistentDataPath() + "/" + folder;
}

std::string LocalFileSystem::GetLocalMasterDataFileFullPath(std::string_view iMasterDataName) {
    return GetLocalMasterDataDirectoryPath() + "/" + GetLocalMasterDataName(iMasterDataName);
}

std::string LocalFileSystem::GetLocalMasterDataName(std::string_view iMasterDataName, bool iIsRelease) {
    std::string name;
    name.reserve(iMasterDataName.size());
    // "a/b" becomes "a___b", which keeps the file directly in the master folder, where
    // DeleteLocalMasterDataAll finds it.
    for (char c : iMasterDataName) {
        if (c == '/') {
            name += "___";
        } else {
            name += c;
        }
    }
    // The digest is taken after the replacement, so "a/b" is stored under the digest of "a___b".
    // Changing either step would orphan the files already on devices.
    return iIsRelease ? CryptoUtil::Md5Sum(name) : name;
}

bool LocalFileSystem::SaveLocalData(const std::string& iDirectoryPath, const std::string& iDataPath,
                                    std::string_view iJson, bool iIsRelease) {
    // Both branches write into this folder, so it has to exist first; it is created even if the
    // encryption then fails.
    Engine::Files::CreateDirectory(iDirectoryPath);
    if (!iIsRelease) {
        Engine::Files::WriteAllText(iDataPath, iJson);
        return true;
    }
    // Encrypting first and replacing the file only with a whole cipher text keeps
    // the previous file when anything goes wrong.
    const std::string encrypted = ZR::Encrypt::encryptData(iJson, Key(), Iv());
    // An empty cipher text is the failure signal; the file itself has not been touched yet.
    if (encrypted.empty()) {
        Engine::Log::Error("Local data " + FileNameOf(iDataPath) + " was not saved: its text could not be encrypted");
        return false;
    }
    Engine::Files::WriteAllText(iDataPath, encrypted);
    return true;
}

std::string LocalFileSystem::LoadLocalData(const std::string& iDirectoryPath, const std::string& iDataPath,
                                           bool iIsRelease) {
    // Having no local copy yet is a normal state, so it is not logged.
    if (!Engine::Files::DirectoryExists(iDirectoryPath) || !Engine::Files::Exists(iDataPath)) {
        return {};
    }
    std::optional<std::string> stored = Engine::Files::ReadAllText(iDataPath);
    // The file may be gone between the check above and the read; that also counts as missing.
    if (!stored) {
        return {};
    }
    if (!iIsRelease) {
        // *stored is not a plain local variable, so without the move the whole text would be
        // copied.
        return std::move(*stored);
    }
    std::optional<std::string> plain = Decrypt(*stored);
    if (!plain) {
        Engine::Log::Warning("Local data " + FileNameOf(iDataPath) + " cannot be decrypted; it counts as missing");
        return {};
    }
    return std::move(*plain);
}

void LocalFileSystem::DeleteLocalDataAll(const std::string& iDirectoryPath) {
    for (const std::string& file : Engine::Files::ListFiles(iDirectoryPath)) {
        Engine::Files::Delete(file);
    }
}

void LocalFileSystem::DeleteLocalData(const std::string& iDataPath) {
    if (Engine::Files::Exists(iDataPath)) {
        Engine::Files::Delete(iDataPath);
    }
}

void LocalFileSystem::CopyLocalDataAll(const std::string& iDirectoryPath, const std::string& iCopyDirectoryPath,
                                       const std::vector<std::string>& iIgnoreFileNames) {
    // Tested before the target folder is created, so a missing source leaves no empty target
    // behind.
    if (!Engine::Files::DirectoryExists(iDirectoryPath)) {
        return;
    }
    Engine::Files::CreateDirectory(iCopyDirectoryPath);
    for (const std::string& file : Engine::Files::ListFiles(iDirectoryPath)) {
        // Each entry is matched as a substring of the full path, not of the file name alone: with
        // the source "/data/Master", the entry "Master" skips every file, and so does an empty
        // entry.
        const bool ignored = std::any_of(iIgnoreFileNames.begin(), iIgnoreFileNames.end(),
                                         [&](const std::string& part) { return file.find(part) != std::string::npos; });
        if (ignored) {
            continue;
        }
        // Copied as raw bytes, so encrypted and plain files arrive unchanged. A file that yields
        // no bytes is skipped and the rest are still copied.
        if (const auto bytes = Engine::Files::ReadAllBytes(file)) {
            Engine::Files::WriteAllBytes(iCopyDirectoryPath + "/" + FileNameOf(file), *bytes);
        }
    }
}

#if QUARN_DEVELOPMENT_BUILD

namespace {

std::string& ApplicationDataPath() {
    static Engine::ProcessGlobal<std::string> s_Path{"the application data path"};
    return s_Path.Get();
}

std::string DebugLocalMasterFolder() {
    return LocalFileSystem::GetApplicationDataPath() + "/Resources/" +
           std::string(LocalFileSystem::PREFIX_RESOURCE_DEBUG_LOCAL_MASTER_NAME);
}

} // namespace

void LocalFileSystem::SetApplicationDataPath(std::string iPath) {
    // Callers append "/LocalData" or "/Resources", so trailing slashes are dropped: "/project//"
    // becomes "/project". The size test keeps a lone "/" from becoming empty, which would count as
    // not set.
    while (iPath.size() > 1 && iPath.back() == '/') {
        iPath.pop_back();
    }
    ApplicationDataPath() = std::move(iPath);
}

const std::string& LocalFileSystem::GetApplicationDataPath() {
    const std::string& path = ApplicationDataPath();
    // Empty stands for "not set", so setting an empty path has the same effect as never setting
    // one.
    if (path.empty()) {
        throw Engine::InvalidOperationException(
            "The development tools of the local master files need the application data path; set it with "
            "LocalFileSystem::SetApplicationDataPath first.");
    }
    return path;
}

void LocalFileSystem::CreateDebugLocalMaster() {
    const std::string source = GetApplicationDataPath() + "/LocalData/" + std::string(PREFIX_MASTER_NAME);
    const std::string target = DebugLocalMasterFolder();
    for (const std::string& file : Engine::Files::ListFiles(source)) {
        if (file.find(".DS_Store") != std::string::npos || file.find(".meta") != std::string::npos) {
            continue;
        }
        const auto text = Engine::Files::ReadAllText(file);
        if (!text) {
            continue;
        }
        // The source file's extension is part of the digested name: "Item.json" is stored under
        // the digest of "Item.json" plus ".txt", and has to be loaded as "Item.json".
        SaveLocalData(target, target + "/" + GetLocalMasterDataName(FileNameOf(file)) + ".txt", *text);
    }
}

std::string LocalFileSystem::LoadDebugLocalMasterData(std::string_view iMasterName) {
    // Asks for the resource without the ".txt" that CreateDebugLocalMaster appends to the file
    // name.
    const auto asset = Engine::Resources::LoadText(std::string(PREFIX_RESOURCE_DEBUG_LOCAL_MASTER_NAME) + "/" +
                                                   GetLocalMasterDataName(iMasterName));
    if (!asset) {
        return {};
    }
    // Uses the current key and IV settings, so the copies must be created again after either one
    // changes.
    std::optional<std::string> plain = Decrypt(asset->text());
    if (!plain) {
        Engine::Log::Warning("Built-in development master data " + std::string(iMasterName) +
                             " cannot be decrypted; it counts as missing");
        return {};
    }
    return std::move(*plain);
}

// Throws when no application data path is set, before anything is deleted.
void LocalFileSystem::DeleteDebugLocalMaster() { Engine::Files::DeleteDirectory(DebugLocalMasterFolder()); }

#endif

} // namespace App
