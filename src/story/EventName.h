#pragma once

#include <string>
#include <string_view>

namespace GameEvents {

// The form in which story event names are compared: surrounding white space trimmed and Latin
// capitals lowered. Authors write the same event with different spacing and case in different
// places, so triggers, the existence test and recording all compare this form.
std::string NormalizedName(std::string_view name);

}  // namespace GameEvents
