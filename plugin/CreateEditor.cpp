#include "editor/TolmEditor.h"

// The processor's window, defined where the plug-in modules are assembled so
// that the processor itself links no window code.
juce::AudioProcessorEditor* TolmStripProcessor::createEditor()
{
    return new TolmEditor (*this);
}
