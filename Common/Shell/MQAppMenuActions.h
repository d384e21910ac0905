// The application menu's actions that need no document window: the
// navigator's tabs, the story map, and the page where a writer registers a
// script.
#pragma once

#include <string>

namespace MQAppMenuActions {

// The host of the application's own web pages.
inline constexpr const char* kWebHost = "www.marrowquill.com";
inline constexpr const char* kHidingOrShowingStoryMap = "Hiding or Showing Story Map";

// 0, 1 and 2 bring the scene, note and character tab forward; any other
// index shows or hides the navigator as a whole.
void ShowNavTabAtIndex(int index);
// Flips the story map preference ("HideStoryMap" or "ShowStoryMap" logged)
// and tells every script window. Answers the new state.
bool ToggleStoryMap();
// The address when it is an https page of the web host; empty otherwise
// (a string table edited to point elsewhere opens nothing).
std::string RegistrationPageAddress(const std::string& address);
// "Register script" logged, then the registration page (the "Core" text)
// opened by the launcher when it passes. False when nothing was opened.
bool RegisterScript();

} // namespace MQAppMenuActions
