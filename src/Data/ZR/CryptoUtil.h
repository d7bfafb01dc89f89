#pragma once
// The MD5 digest as text, used to name the local master data files and folders.

#include <string>
#include <string_view>

class CryptoUtil {
public:
    // The MD5 digest of the text's UTF-8 bytes, each byte as two lower-case
    // hexadecimal digits (leading zeros kept): 32 characters.
    static std::string Md5Sum(std::string_view strToEncrypt);
};
