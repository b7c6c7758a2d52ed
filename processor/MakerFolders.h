#pragma once

#include <juce_core/juce_core.h>

// Where the plug-in keeps its per-user and all-users files. Both plug-in
// modules use the same folders, so a preset or a layout saved in one is seen
// by the other.

// The maker's folder in the user's application-data folder ("~/.config/Norv
// Audio" on Linux): the editor settings, the layout file and the product folder.
juce::File userMakerFolder();

// The maker's folder shared by all users, which an installer may fill: the
// system configuration folder on Linux ("/etc/xdg/Norv Audio"), JUCE's common
// application-data folder elsewhere.
juce::File allUsersMakerFolder();

// The product folder inside the user's maker folder: the startup default and
// the user presets.
juce::File productFolder();
