/*
 * Hands the text to the engine's MD5 routine and returns the digest.
 */
#include "src/Data/ZR/CryptoUtil.h"

#include "engine/crypto/Md5.h"

std::string CryptoUtil::Md5Sum(std::string_view strToEncrypt) { return Engine::Crypto::Md5Hex(strToEncrypt); }
