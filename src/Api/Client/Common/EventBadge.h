#pragma once
// The event badge flags of an answer: whether the event's point exchange box and
// its missions have something new.

#include "src/Data/Master/Base/RecordFields.h"

namespace Quarn::Api::Response {

struct EventBadge {
    bool GachaBox = false;
    bool Mission = false;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"GachaBox", &EventBadge::GachaBox},
                              App::Field{"Mission", &EventBadge::Mission});
    }
};

} // namespace Quarn::Api::Response
