#include "editor/TolmEditor.h"

#include "editor/EditorSettings.h"
#include "editor/WindowScale.h"

// The window's scale. It is remembered in three places: the scale in use (the
// processor's guiScale, saved in the plug-in state), the scale chosen for this
// instance (the processor's savedGuiScale, when guiScaleUserSet) and the
// default for instances without a chosen scale (the settings file).
//
// Hosts size a plug-in window in their own ways and times, so the scale is
// applied again once the host has attached the window, checked for the first
// 72 refresh ticks, and re-applied after a resize that misses it, at most four
// times in a row so that a host refusing the size is not fought for ever. The
// count starts again only when the size on the scale comes from the host, or
// holds until the next refresh tick: a host that puts its own size back at
// once must not reset it through the re-apply's own resize.

namespace
{
constexpr int maxReapplies = 4;
constexpr int scaleCheckTickCount = 72;

bool widthMatches (int width, float scale)
{
    return std::abs (width - norvtolm::scaledWidth (scale)) <= 1;
}
}

float TolmEditor::getSavedScale() const
{
    if (processorRef.guiScaleUserSet)
        return processorRef.savedGuiScale;

    return norvtolm::readDefaultScale();
}

void TolmEditor::applyScale (float scale)
{
    if (beingDestroyed)
        return;

    const auto limited = windowscale::limited (scale);
    processorRef.guiScale = limited;
    setSize (norvtolm::scaledWidth (limited), norvtolm::scaledHeight (limited));
}

float TolmEditor::scaleFactor() const
{
    return (float) getWidth() / (float) norvtolm::designWidth;
}

void TolmEditor::resized()
{
    // Children keep their design bounds and are scaled by a transform.
    const auto transform = juce::AffineTransform::scale (scaleFactor());

    for (auto* child : getChildren())
        child->setTransform (transform);

    if (! attached || asyncResizePending || beingDestroyed || ! isShowing())
        return;

    if (widthMatches (getWidth(), processorRef.guiScale))
    {
        if (! reapplying)
            resizeRetryCount = 0;
    }
    else if (resizeRetryCount < maxReapplies)
    {
        ++resizeRetryCount;
        asyncResizePending = true;
        reapplyProcessorScaleAsync();
    }
}

void TolmEditor::parentHierarchyChanged()
{
    if (! attached && getParentComponent() != nullptr)
    {
        attached = true;
        applySavedScaleAsync();
    }
}

void TolmEditor::applySavedScaleAsync()
{
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<TolmEditor> (this)]
                                     {
                                         if (editor != nullptr)
                                             editor->applyScale (editor->getSavedScale()); });
}

void TolmEditor::reapplyProcessorScaleAsync()
{
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<TolmEditor> (this)]
                                     {
                                         if (editor == nullptr || editor->beingDestroyed)
                                             return;

                                         editor->asyncResizePending = false;
                                         editor->reapplying = true;
                                         editor->applyScale (editor->processorRef.guiScale);
                                         editor->reapplying = false; });
}

void TolmEditor::checkScale()
{
    if (! attached)
        return;

    if (widthMatches (getWidth(), processorRef.guiScale))
        resizeRetryCount = 0;

    if (scaleCheckTicks >= scaleCheckTickCount)
        return;

    ++scaleCheckTicks;
    const auto scale = getSavedScale();

    if (! widthMatches (getWidth(), scale))
        applyScale (scale);
}

void TolmEditor::selectEditorScale (float scale)
{
    // The chosen size is this instance's from now on (saved with its state)
    // and the default for instances without a chosen size.
    const auto limited = windowscale::limited (scale);
    processorRef.guiScaleUserSet = true;
    processorRef.savedGuiScale = limited;
    applyScale (limited);
    norvtolm::saveDefaultScale (limited);
}
