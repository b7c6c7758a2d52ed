#include "editor/controls/ValueEntrySlider.h"

#include <cmath>

namespace norvtolm
{
namespace
{
    // The value of a typed entry. A "k" stands for thousands and may also take
    // the place of the decimal point ("2k5" is 2500); a comma is a decimal
    // point; units and other letters are ignored, so text without a number is
    // 0. The result can be infinite or NaN ("1e999k", "nank").
    double valueOfEntryText (const juce::String& text)
    {
        const auto t = text.trim().toLowerCase().replace (",", ".");
        const auto k = t.indexOfChar ('k');

        if (k < 0)
            return t.retainCharacters ("0123456789.-").getDoubleValue();

        const auto whole = t.substring (0, k).getDoubleValue();
        const auto digits = t.substring (k + 1).retainCharacters ("0123456789");
        const auto fraction = digits.isEmpty() ? 0.0 : digits.getDoubleValue() / std::pow (10.0, digits.length());

        return (whole + (whole < 0.0 ? -fraction : fraction)) * 1000.0;
    }
}

// Commits the open entry when the mouse is pressed anywhere under the slider's
// top-level component except on the entry itself.
class ValueEntrySlider::DismissListener : public juce::MouseListener
{
public:
    explicit DismissListener (ValueEntrySlider& s) : slider (&s) {}

    void mouseDown (const juce::MouseEvent& e) override
    {
        auto* entry = slider->valueEntry.get();

        if (entry == nullptr || entry == e.originalComponent || entry->isParentOf (e.originalComponent))
            return;

        // This destroys the listener: nothing of it may be touched afterwards.
        slider->commitEntry (true);
    }

private:
    ValueEntrySlider* const slider;
};

ValueEntrySlider::ValueEntrySlider() = default;

ValueEntrySlider::~ValueEntrySlider()
{
    // Closing the window with the entry open discards it.
    removeDismissListener();
    closeValueEntry();
}

juce::MouseEvent ValueEntrySlider::mirrored (const juce::MouseEvent& e) const
{
    if (! invertY)
        return e;

    return e.withNewPosition (juce::Point<float> (e.position.x, (float) getHeight() - e.position.y));
}

void ValueEntrySlider::mouseDown (const juce::MouseEvent& e)
{
    if (altToggle && e.mods.isAltDown())
    {
        toggleToOrFromDefault();
        return;
    }

    altToggled = false;
    Slider::mouseDown (mirrored (e));
}

void ValueEntrySlider::mouseDrag (const juce::MouseEvent& e)
{
    Slider::mouseDrag (mirrored (e));
}

void ValueEntrySlider::mouseUp (const juce::MouseEvent& e)
{
    Slider::mouseUp (e);
}

void ValueEntrySlider::endDrag()
{
    // The slider's own release ends its drag notification whatever the event says.
    const auto now = juce::Time::getCurrentTime();
    Slider::mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, this, this, now, {}, now, 1, false));
}

void ValueEntrySlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto details = wheel;

    if (invertY)
    {
        details.deltaX = -wheel.deltaX;
        details.deltaY = -wheel.deltaY;
    }

    Slider::mouseWheelMove (e, details);
}

void ValueEntrySlider::toggleToOrFromDefault()
{
    if (! altToggled)
    {
        savedValue = getValue();
        setValueAsGesture (toggleValue);
    }
    else
    {
        setValueAsGesture (savedValue);
    }

    altToggled = ! altToggled;
}

// One complete change gesture, so that the host records the new value as it
// records a drag.
void ValueEntrySlider::setValueAsGesture (double newValue)
{
    const ScopedDragNotification gesture (*this);
    setValue (newValue, juce::sendNotificationSync);
}

void ValueEntrySlider::mouseDoubleClick (const juce::MouseEvent&)
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    // An entry still open is finished before the new one replaces it.
    commitEntry (true);
    openValueEntry (*parent);
    listenForPressesElsewhere();
}

void ValueEntrySlider::openValueEntry (juce::Component& parent)
{
    valueEntry = std::make_unique<juce::TextEditor> (juce::String(), (juce::juce_wchar) 0);
    auto& entry = *valueEntry;

    entry.setText (juce::String (getValue(), 2), false);
    entry.setJustification (juce::Justification::centred);
    entry.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0f1216));
    entry.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    entry.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xffe2882a));
    entry.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xffe2882a));

    const auto width = std::min (parent.getWidth() - 4, 54);
    entry.setBounds (getX() + (getWidth() - width) / 2, getY() + (getHeight() - 16) / 2, width, 16);

    // On the parent rather than on the slider, with the slider's transform, so
    // that it is scaled with the window.
    parent.addAndMakeVisible (entry);
    entry.setTransform (getTransform());

    entry.selectAll();
    entry.grabKeyboardFocus();

    entry.onReturnKey = [this]
    { commitValueEntry(); };
    entry.onEscapeKey = [this]
    { cancelValueEntry(); };
    entry.onFocusLost = [this]
    { commitValueEntry(); };
}

void ValueEntrySlider::listenForPressesElsewhere()
{
    dismissListener = std::make_unique<DismissListener> (*this);
    entryRoot = getTopLevelComponent();
    entryRoot->addMouseListener (dismissListener.get(), true);
}

void ValueEntrySlider::commitValueEntry()
{
    commitEntry (true);
}

void ValueEntrySlider::cancelValueEntry()
{
    if (valueEntry == nullptr)
        return;

    removeDismissListener();
    closeValueEntry();
}

void ValueEntrySlider::removeDismissListener()
{
    // The top-level component may already be gone when the window closes.
    if (auto* root = entryRoot.get())
        root->removeMouseListener (dismissListener.get());

    dismissListener.reset();
    entryRoot = nullptr;
}

// Destroys the entry and returns its text. The entry posts its focus loss
// while it is destroyed; that callback is cleared first, so the destruction
// never commits anything.
juce::String ValueEntrySlider::closeValueEntry()
{
    const auto entry = std::move (valueEntry);

    if (entry == nullptr)
        return {};

    entry->onFocusLost = nullptr;
    return entry->getText();
}

void ValueEntrySlider::commitEntry (bool apply)
{
    if (valueEntry == nullptr)
        return;

    removeDismissListener();
    const auto text = closeValueEntry();

    if (! apply || text.isEmpty())
        return;

    // Text without a number commits 0, as typed; an infinite or undefined
    // result commits nothing, so it can never reach the parameter.
    const auto value = valueOfEntryText (text);

    if (std::isfinite (value))
        setValueAsGesture (value);
}
}
