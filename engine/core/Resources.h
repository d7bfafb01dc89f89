#pragma once
// Built-in resources of the live runtime.
//
//   Resources::Load<GameObject>(path)  the object template registered at path
//                                      (see Templates).
//   Resources::Load<TextAsset>(path)   the file <resources root>/<path>.<ext>,
//                                      with the first extension that exists of
//                                      .txt, .bytes, .json, .csv, .xml, .yaml,
//                                      .html, .htm, .fnt (the text kinds a
//                                      resource may be stored as).
// A missing resource is no failure of the program: the result is empty (an
// empty Template, a null pointer) and a warning is logged. Paths are relative
// names inside the resources folder, "/"-separated; a path that is absolute
// or steps outside the folder ("..") finds nothing.

#include "engine/core/AsyncOperation.h"
#include "engine/core/Templates.h"
#include "engine/core/TextAsset.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class GameObject;

class Resources {
public:
    template <class T>
    static auto Load(std::string_view path) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return LoadTemplate(path);
        } else {
            static_assert(std::is_same_v<T, TextAsset>, "Resources::Load knows GameObject templates and TextAsset");
            return LoadText(path);
        }
    }

    static Template LoadTemplate(std::string_view path);
    static std::shared_ptr<TextAsset> LoadText(std::string_view path);

    // The bytes of <resources root>/<path><extension> for the first of
    // `extensions` (".ogg", ...) whose file exists, as a TextAsset named after
    // the file; null, without a log entry, when none does or the path is not
    // a path inside the resources folder. For the loaders of resource kinds
    // that modules above this one decode (sounds): they probe and log what
    // they find wrong themselves.
    static std::shared_ptr<TextAsset> LoadBytes(std::string_view path, std::span<const std::string_view> extensions);

    // The names of the files directly in the resources folder `folder` whose
    // extension is one of `extensions`, without it, sorted and each once:
    // what LoadBytes takes inside that folder. Hidden files (a name beginning
    // with ".") are left out. Empty, without a log entry, when there is no
    // such folder or `folder` is no path inside the resources folder.
    static std::vector<std::string> ListFolder(std::string_view folder, std::span<const std::string_view> extensions);

    // Loaded resources are reference counted and go when their last user
    // drops them, so there is nothing to collect; the operation completes in
    // the next frame, as every asynchronous operation does.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
};

} // namespace Engine
