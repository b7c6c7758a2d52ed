// Renders the plug-in's window into a PNG without a display, as a host would
// show a new instance: the README's picture. Usage: RenderWindow OUT.png [SCALE]
#include "GuiSession.h"
#include "editor/TolmEditor.h"

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s OUT.png [SCALE]\n", argv[0]);
        return 2;
    }

    // An empty home folder: the picture shows the window's own defaults, not
    // the settings or layout of whoever runs this.
    GuiSession session;
    TolmStripProcessor processor;
    processor.guiScaleUserSet = true;
    processor.savedGuiScale = argc > 2 ? (float) std::atof (argv[2]) : 1.0f;

    TolmEditor editor (processor);
    editor.timerCallback();
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());

    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    out.deleteFile();
    juce::FileOutputStream stream (out);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream) ? 0 : 1;
}
