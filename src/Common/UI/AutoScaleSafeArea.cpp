/*
 * Creates the SafeAreaScaleData instance on start if there is none yet.
 */
#include "src/Common/UI/AutoScaleSafeArea.h"

#include "src/App/Device/SafeAreaScaleData.h"

namespace Common::UI {

void AutoScaleSafeArea::Start() {
    if (!SafeAreaScaleData::Instance()) {
        SafeAreaScaleData::CreateInstance();
    }
}

} // namespace Common::UI
