// Carries the user dictionaries of the previous version's per-user folder
// into this version's.
#pragma once

#include "Common/Foundation/MQDirectorySpec.h"

// "Marrowquill <version>" inside the per-user "Marrowquill" folder.
MQDirectorySpec GetPreviousVersionFolder(int version);
// Version 8's folder, else 7's; an empty spec when neither exists.
MQDirectorySpec FindPreviousVersionFolder();
// For every folder of the previous version's folder that holds
// "User Dictionary.mqdct", copies it into the folder of the same name in
// "Marrowquill 10", never over a dictionary that is already there. Every
// failure is swallowed: migration never stops a launch. Answers the number
// of dictionaries copied.
int MigrateUserDictionary();
