/*
 * Checks what a fresh TolmStripProcessor reports about itself: its name, its single unnamed
 * program, a zero tail, no MIDI and an editor, then its buses, the layouts it accepts and the
 * starting values of its meter and GUI-scale atomics. Each test builds its own processor, so no
 * state passes from one test to the next. The layout test crosses every main-bus case with every
 * sidechain layout, so acceptance must depend on the main buses alone.
 */
#include "processor/TolmStripProcessor.h"
#include "tests/support/BusLayouts.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

} // namespace

TEST (ProcessorTest, IdentityProgramsTailAndMidi)
{
    TolmStripProcessor processor;

    EXPECT_EQ (processor.getName(), "Norv Tolm Strip");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");

    // Program 3 does not exist and program 0 keeps an empty name, so both the switch and the
    // rename must leave the processor as it was, as the next two lines check.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");

    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
}

TEST (ProcessorTest, BusesAreInputOutputAndADisabledMonoSidechain)
{
    TolmStripProcessor processor;

    // ASSERT rather than EXPECT: on a wrong count the test ends here, before the getBus results
    // below are dereferenced.
    ASSERT_EQ (processor.getBusCount (true), 2);
    ASSERT_EQ (processor.getBusCount (false), 1);

    const auto* input = processor.getBus (true, 0);
    const auto* sidechain = processor.getBus (true, 1);
    const auto* output = processor.getBus (false, 0);

    EXPECT_EQ (input->getName(), "Input");
    EXPECT_EQ (input->getDefaultLayout(), Set::stereo());
    EXPECT_TRUE (input->isEnabled());
    EXPECT_EQ (output->getName(), "Output");
    EXPECT_EQ (output->getDefaultLayout(), Set::stereo());
    EXPECT_TRUE (output->isEnabled());
    EXPECT_EQ (sidechain->getName(), "Sidechain");
    EXPECT_EQ (sidechain->getDefaultLayout(), Set::mono());
    EXPECT_FALSE (sidechain->isEnabled());
}

TEST (ProcessorTest, AcceptsOnlyMatchingMonoOrStereoMainBuses)
{
    TolmStripProcessor processor;

    struct Case
    {
        Set input, output;
        bool accepted;
    };
    // Accepted only when input and output are the same set and that set is mono or stereo; a
    // disabled main bus on either side is refused.
    const Case cases[] {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
    };
    // Each main-bus case is tried with each of these sidechains, 5.1 included, and must give the
    // same answer for all four.
    const Set sidechains[] { Set::disabled(), Set::mono(), Set::stereo(), Set::create5point1() };

    for (const auto& c : cases)
        for (const auto& sidechain : sidechains)
            EXPECT_EQ (processor.checkBusesLayoutSupported (busesLayout (c.input, c.output, sidechain)), c.accepted)
                << c.input.getDescription() << " -> " << c.output.getDescription()
                << ", sidechain " << sidechain.getDescription();
}

TEST (ProcessorTest, AFreshInstanceReportsIdleMeters)
{
    TolmStripProcessor processor;

    // With no audio processed, both reductions read 0 dB and every level meter reads -100 dB.
    EXPECT_EQ (processor.compGrDb.load(), 0.0f);
    EXPECT_EQ (processor.gateGrDb.load(), 0.0f);
    EXPECT_EQ (processor.inPeakDb.load(), -100.0f);
    EXPECT_EQ (processor.inRmsDb.load(), -100.0f);
    EXPECT_EQ (processor.outPeakDb.load(), -100.0f);
    EXPECT_EQ (processor.outRmsDb.load(), -100.0f);

    // The scale starts at 1 in both the live and the saved copy, and is not marked as set by the
    // user.
    EXPECT_EQ (processor.guiScale.load(), 1.0f);
    EXPECT_EQ (processor.savedGuiScale.load(), 1.0f);
    EXPECT_FALSE (processor.guiScaleUserSet.load());
}
