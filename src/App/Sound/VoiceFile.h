#pragma once
// One voice file, named by its file name ("10001001"); its resource path is
// "Sounds/Voices/" followed by the name, which is also the name of the bundle
// that carries it. Equal to another VoiceFile of the same name; its text form
// is the name.

#include "src/Data/ValueObject/ValueObject.h"

#include <cstdint>
#include <string>

namespace Sound {

class VoiceFile final : public ValueObject {
public:
    static constexpr const char* PathFormat = "Sounds/Voices/{0}";

    explicit VoiceFile(std::string fileName) : FileName(std::move(fileName)) {}

    const std::string FileName;

    // "Sounds/Voices/" + FileName.
    std::string Path() const;

    bool Equals(const ValueObject* obj) const override;
    // The hash of FileName.
    std::int32_t GetHashCode() const override;
    std::string ToString() const { return FileName; }

    bool operator==(const VoiceFile& other) const { return FileName == other.FileName; }
};

} // namespace Sound
