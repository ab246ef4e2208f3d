#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// Tells the player, once a run, through the message box, that progress is not being kept:
// the first time a write of the saved state fails (a read-only file, a full disk) or when the
// run has no store at all. Waits while the box shows something else. The log has the reason.
class SaveFailureNotice : public engine::Component {
public:
    // "Your progress is not being saved." / "Check the device's storage." Stored in display
    // form, as every text of the box.
    static constexpr std::string_view kLine1 =
        ".ﺩﻮﺷ‌ﯽﻤﻧ ﻩﺮﯿﺧﺫ ﺎﻤﺷ ﺖﻓﺮﺸﯿﭘ";
    static constexpr std::string_view kLine2 =
        ".ﺪﯿﻨﮐ ﯽﺳﺭﺮﺑ ﺍﺭ ﻩﺎﮕﺘﺳﺩ ﯼ‌ﻪﻈﻓﺎﺣ";

    void Update() override;

    static void Describe(engine::Fields<SaveFailureNotice>&) {}
};
