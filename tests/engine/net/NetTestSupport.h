#pragma once
// A runtime on a manual clock and a loopback server, with frame pumps that
// wait for a request (or the server) by ticking frames, never by sleeping.

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"
#include "tests/support/FramePump.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace NetTest {

class NetTest : public ::testing::Test {
protected:
    // Far more frames than a loopback answer needs; reaching it fails the test
    // instead of hanging it.
    static constexpr int kFrameCap = TestSupport::kFrameCap;

    ~NetTest() override { Engine::WebRequest::SetExtraCaFile(""); }

    // Ticks frames until `done` holds, each frame moving the clock by `step`
    // seconds; false when the cap was reached first.
    bool PumpUntil(const std::function<bool()>& done, double step = 0.0, int cap = kFrameCap) {
        return TestSupport::PumpUntil([&] { Step(step); }, done, cap);
    }
    bool Finish(Engine::WebRequest& request) {
        return PumpUntil([&] { return request.IsDone(); });
    }
    // Sends and waits for the outcome.
    Engine::WebRequest Fetch(Engine::WebRequest request) {
        request.Send();
        EXPECT_TRUE(Finish(request)) << request.Url();
        return request;
    }
    void Step(double seconds) {
        clock.Advance(seconds);
        runtime->Tick();
    }

    // The clock is declared first, so it outlives the runtime; the server
    // next, so the runtime's end closes the kept-alive connections before the
    // server ends, which waits for the open ones.
    Engine::ManualClock clock;
    TestSupport::LoopbackServer server;
    std::unique_ptr<Engine::Runtime> runtime = std::make_unique<Engine::Runtime>(clock);
};

} // namespace NetTest
