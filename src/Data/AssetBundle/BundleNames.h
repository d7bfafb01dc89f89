#pragma once
// Names of asset bundles and what they become on the device.
//
// A bundle is named by "/"-separated segments ("sprites/02_update/00_title/title").
// Its local copy is one file directly in the persistent data folder, named after
// the bundle with every "/" written as "___". Bundle names come from the content
// server's list and, through sprite and template paths, from master data, so a
// name is checked before it touches a path: only a name made of segments of
// letters, digits, "_", "-" and ".", none empty and none beginning with ".", no
// longer than a file name may be, and not the name of the checksum list, is
// taken; so that no two names share a local file, neither is a name holding
// "___" or an "_" next to a "/". That keeps every local file inside the bundle store and every download
// address inside the content server's bundle folder.

#include <string>
#include <string_view>

namespace BundleNames {

// The file of the local checksum list, beside the bundles.
inline constexpr std::string_view CrcListFileName = "CRCList";

// Whether the name may become a local file name and a download address.
bool IsSafe(std::string_view name);

// The file name of the bundle's local copy: every "/" written as "___".
std::string LocalFileName(std::string_view name);

// ASCII letters lower-cased; other bytes unchanged.
std::string ToLower(std::string_view text);

// Whether the bundle is left out of the bulk download and fetched when first
// needed: unit motions and voices, battle backgrounds, large unit pictures, cut-ins,
// unit icons and the draw pictures. Case-sensitive substring test.
bool IsOnDemand(std::string_view name);

} // namespace BundleNames
