#pragma once
// Closes every open dialog at once, without close animations and without their
// closing events. Registered app-wide (App::Locator) by the modal system.

namespace Quarn::Common::Modal {

class IClearable {
public:
    virtual ~IClearable() = default;
    virtual void Clear() = 0;
};

} // namespace Quarn::Common::Modal
