// One framework initialiser for the whole run: the processor's analyser runs a
// timer, and editor tests need the message manager.
#include "state/PresetDirectories.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Tests that show windows (file choosers, message boxes) need the X error handler
    // the framework installs only for applications; without it Xvfb's harmless errors
    // kill the process. No application object is ever made.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // Every editor lists the preset folders: point them, for this run and the renderers
    // it starts, at empty scratch folders instead of a real user's.
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("vornix-tests-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
    scratch.getChildFile ("common").createDirectory();
    scratch.getChildFile ("user").createDirectory();
    ::setenv (vornix::PresetDirectories::commonOverrideVariable, scratch.getChildFile ("common").getFullPathName().toRawUTF8(), 1);
    ::setenv (vornix::PresetDirectories::userOverrideVariable, scratch.getChildFile ("user").getFullPathName().toRawUTF8(), 1);

    // The editor's settings file (its default size) goes to the scratch folder too.
    ::setenv ("XDG_CONFIG_HOME", scratch.getChildFile ("config").getFullPathName().toRawUTF8(), 1);

    const int result = RUN_ALL_TESTS();
    scratch.deleteRecursively();
    return result;
}
