/*
 * Checks that a DragBox makes the wrapped component its visible child, sizes it to the box's own
 * bounds at each size, and keeps clicks for itself.
 */
#include "editor/controls/DragBox.h"

#include <gtest/gtest.h>

TEST (DragBoxTest, ContentTakesTheBoxSizeAndNoClicks)
{
    juce::Component meter;
    norvtolm::DragBox box (meter);

    EXPECT_EQ (box.content, &meter);
    EXPECT_EQ (meter.getParentComponent(), &box);
    EXPECT_TRUE (meter.isVisible());

    for (const auto bounds : { juce::Rectangle<int> (432, 132, 30, 458), juce::Rectangle<int> (6, 462, 144, 22), juce::Rectangle<int> (0, 0, 0, 0) })
    {
        box.setBounds (bounds);
        EXPECT_EQ (meter.getBounds(), bounds.withZeroOrigin());
    }

    box.setBounds (0, 0, 30, 458);
    box.setVisible (true);
    // A point over the child resolves to the box, not to the child.
    EXPECT_EQ (box.getComponentAt (15, 200), &box);
}
