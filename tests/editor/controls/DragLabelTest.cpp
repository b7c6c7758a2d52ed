/*
 * Checks that a DragLabel, boxed or not, lets a point over it resolve to the panel beneath instead
 * of to itself.
 */
#include "editor/controls/DragLabel.h"

#include <gtest/gtest.h>

TEST (DragLabelTest, ClicksFallThroughToWhatLiesBeneath)
{
    juce::Component panel;
    panel.setSize (200, 100);
    panel.setVisible (true);

    for (const auto boxed : { true, false })
    {
        norvtolm::DragLabel label ("DYNAMICS", boxed);
        label.setBounds (10, 10, 130, 14);
        panel.addAndMakeVisible (label);

        EXPECT_EQ (panel.getComponentAt (50, 15), &panel);
    }
}
