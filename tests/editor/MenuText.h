#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A menu as lines of text: "---" for a separator, "[text]" for a section
// header, "text >" before a sub-menu's indented items, "(x)" for a ticked
// item and "(-)" for a disabled one.
inline void describe (const juce::PopupMenu& menu, juce::StringArray& lines, const juce::String& indent = {})
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
            lines.add (indent + "---");
        else if (item.isSectionHeader)
            lines.add (indent + "[" + item.text + "]");
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + item.text + " >");
            describe (*item.subMenu, lines, indent + "  ");
        }
        else
            lines.add (indent + item.text + (item.isTicked ? " (x)" : "") + (item.isEnabled ? "" : " (-)"));
    }
}

inline juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    describe (menu, lines);
    return lines.joinIntoString ("\n");
}

// The ticked items of a menu and its sub-menus, in menu order, joined by "|".
inline juce::String tickedItems (const juce::PopupMenu& menu)
{
    juce::StringArray lines, ticked;
    describe (menu, lines);

    for (auto& line : lines)
        if (line.endsWith ("(x)"))
            ticked.add (line.trim());

    return ticked.joinIntoString ("|");
}
