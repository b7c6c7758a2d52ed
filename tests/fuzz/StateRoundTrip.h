#pragma once

#include "processor/TolmStripProcessor.h"

// Feeds arbitrary bytes to one processor's setStateInformation, then checks
// that the state it saves afterwards restores the same parameters and window
// scale into a second processor. Returns false when it does not.
bool stateSurvivesArbitraryInput (TolmStripProcessor& target, TolmStripProcessor& copy,
                                  const void* data, int size);
