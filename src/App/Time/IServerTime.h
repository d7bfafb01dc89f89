/*
 * Declares setting and reading the server time, so App::DateTime can use any implementation.
 */
#pragma once

#include "engine/base/DateTime.h"

namespace App {

class IServerTime {
public:
    virtual ~IServerTime() = default;
    virtual void SyncTime(Engine::DateTime iServerTime) = 0;
    virtual Engine::DateTime ServerDateTime() const = 0;
};

} // namespace App
