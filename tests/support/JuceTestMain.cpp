#include "GuiSession.h"

#include <gtest/gtest.h>

// Test entry point for code that needs JUCE's message manager, in a session
// whose per-user folders are a fresh temporary folder.
int main (int argc, char** argv)
{
    GuiSession session;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
