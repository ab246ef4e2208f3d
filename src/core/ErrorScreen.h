#pragma once

#include <string>

// The screen the game falls back on when the part of it that shows messages (the Core) could
// not be built: a scene made by the program itself, needing no file of the content folder (its
// label is drawn in the system's font), so a damaged install shows words instead of black.
class ErrorScreen {
public:
    static constexpr const char* kSceneName = "ErrorScreen";
    // "The game could not open." / "Please install it again." (reading order)
    static constexpr const char* kLine1 = "بازی نتوانست باز شود.";
    static constexpr const char* kLine2 = "لطفاً بازی را دوباره نصب کنید.";

    // Puts the screen over whatever is live, at once; a second call while it is up does
    // nothing.
    static void Show();
};
