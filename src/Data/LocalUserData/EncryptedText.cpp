/*
 * Reads encrypted preferences as plain text and derives the salted uuid hash that
 * LocalUserDataController::Load stores beside the uuid.
 */
#include "src/Data/LocalUserData/EncryptedText.h"

#include "src/Data/LocalUserData/LocalUserDataController.h"
#include "src/Data/ZR/CryptoUtil.h"
#include "src/Data/ZR/EncryptedPlayerPrefs.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

namespace LocalUserData {

std::string ReadEncryptedText(std::string_view key) {
    try {
        // Only a FormatException becomes an empty text; other exceptions pass on to the caller.
        return ZR::EncryptedPlayerPrefs::GetString(key).value_or(std::string());
    } catch (const Engine::FormatException&) {
        Engine::Log::Error("The stored preference \"" + std::string(key) +
                           "\" is damaged (not cipher text); it reads as empty.");
        return {};
    }
}

std::string UuidCheck(std::string_view uuid) {
    // An empty uuid still gives a hash, so having one does not prove an identity exists.
    std::string text(uuid);
    text += LocalUserDataController::CHECK_SALT();
    return CryptoUtil::Md5Sum(text);
}

} // namespace LocalUserData
