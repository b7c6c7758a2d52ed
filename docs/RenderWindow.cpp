// Renders the plug-in's window into a PNG without a display, as a host would
// show a new instance: the README's picture. Usage: RenderWindow OUT.png [SCALE]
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
    const auto home = juce::File::createTempFile ("render-window");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    bool written = false;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TolmStripProcessor processor;
        processor.guiScaleUserSet = true;
        processor.savedGuiScale = argc > 2 ? (float) std::atof (argv[2]) : 1.0f;

        TolmEditor editor (processor);
        editor.timerCallback();
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds());

        juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        out.deleteFile();
        juce::FileOutputStream stream (out);
        written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    home.deleteRecursively();
    return written ? 0 : 1;
}
