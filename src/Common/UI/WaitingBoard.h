#pragma once
// The title scene's download panel. While an object named "WaitingBoard" exists,
// the request connector shows no loading screen of its own. Its progress record is
// what the bundle and master-data downloads publish and the panel shows: the gauge
// as GaugeValue / GaugeMax, the counts as "{0} / {1}" of LoadCount and LoadMax, and
// the details text.

#include <string>

class WaitingBoard {
public:
    // Plain data, all zero or empty when made.
    struct DownloadProgress {
        float GaugeValue = 0.0f;
        float GaugeMax = 0.0f;
        int LoadCount = 0;
        int LoadMax = 0;
        std::string DetailsText;
    };
};
