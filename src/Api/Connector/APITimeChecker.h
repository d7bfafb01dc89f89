#pragma once
// The stopwatch of the request in flight, on the engine's real time since start-up.

#include <string_view>

namespace Quarn::Api {

class APITimeChecker {
public:
    // Kept for the server's slack on POST requests; nothing reads it.
    double POST_SLACK_SECOND = 5.0;

    void Start();
    // Real seconds since Start.
    float GetTimeSecond() const;
    // Told the address of a request that succeeded; records nothing.
    void End(std::string_view iUrl);

private:
    float m_startTime = 0.0f;
};

} // namespace Quarn::Api
