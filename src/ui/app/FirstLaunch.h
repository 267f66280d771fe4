#pragma once

#include <QString>

class Defaults;

// What runs before the application object exists: taking over the earlier
// install's folder and settings once, and seeding the settings that tell a new
// user from one who had the radio before. Never fails; never logs.
namespace FirstLaunch {

// Moves the earlier install's data folder to ours when only the earlier one
// exists. Its settings are looked at once: while ours has no station list they
// fill the keys ours lacks (never replacing one), and the look is recorded under
// takenOverKey so that a later launch never takes them again.
void migrateEarlierInstall(Defaults& defaults);

// Set once the earlier install's settings have been looked at.
inline const QString takenOverKey = QStringLiteral("earlierSettingsTakenOver");
// The user has a saved station list.
bool isExistingUser(const Defaults& defaults);
// "coverStyle": the mosaic for an existing user, the library's art for a new one,
// unless a text is stored already.
void seedCoverStyle(Defaults& defaults);
// "swipeLearned" and "menuBarTipShown" (and the tray icon's first position for a
// new user), once: only while "swipeLearned" holds nothing.
void seedMenuBarDefaults(Defaults& defaults);
// The three steps, in order.
void prepare(Defaults& defaults);

} // namespace FirstLaunch
