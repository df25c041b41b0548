/*
 * Checks the processor's saved state chunk end to end: its byte layout, exact round trips, how
 * missing, out-of-range, non-finite and malformed values are restored, that unusable chunks leave
 * every parameter untouched, and that StateFile keeps the earlier file when a save fails. The
 * chunk is a four-byte magic, a little-endian text length, single-line UTF-8 XML and one zero
 * byte, so a chunk is always the length plus nine bytes long. The helpers build such chunks from
 * hand-edited XML and take the XML back out of a saved chunk, so a test can change one attribute
 * and feed the result to setStateInformation.
 */
#include "ProcessorFixture.h"
#include "ScopedFileSizeLimit.h"
#include "StateFile.h"

#include <cstring>
#include <functional>

using namespace vornix::test;

namespace
{
// Reads every parameter's raw value in ParameterTable row order, so index i of two results always
// refers to the same parameter and a test can name it by rows()[i].id.
std::vector<float> allValues (QuorAudioPluginProcessor& processor)
{
    std::vector<float> values;
    for (const auto& row : vornix::ParameterTable::rows())
        values.push_back (getRaw (processor, row.id));
    return values;
}

// Wraps XML text in the chunk layout; the header word is the one setStateInformation accepts, as
// the tests that load these chunks rely on.
juce::MemoryBlock chunkFromText (const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    const auto utf8 = xml.toUTF8();
    // strlen counts UTF-8 bytes, not characters, so "é" adds 2 to the length; the text also ends
    // at any embedded zero byte.
    const auto length = (juce::uint32) std::strlen (utf8.getAddress());
    out.writeInt (0x21324356);
    out.writeInt ((int) length);
    out.write (utf8.getAddress(), length);
    // The trailing zero is not counted in the length, which is why a chunk is length + 9 bytes.
    out.writeByte (0);
    return block;
}

juce::String stateXml (QuorAudioPluginProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    // Skips the 8-byte header and drops the trailing zero: 9 bytes fewer than the chunk, so the
    // chunk must be longer than 9 bytes.
    return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9);
}

// Distinct legal values for every parameter, so a mix-up between two would show.
void setDistinctValues (QuorAudioPluginProcessor& processor)
{
    // A fixed seed gives the same values on every run, so a failure can be reproduced.
    juce::Random random (1234);
    int index = 0;
    for (auto* parameter : processor.getParameters())
    {
        // Leave every fifth at its default: defaults must survive too.
        if (index++ % 5 != 0)
            parameter->setValueNotifyingHost (random.nextFloat());
    }
}
} // namespace

TEST (State, ChunkIsMagicLengthSingleLineXmlAndZero)
{
    // A fresh processor, so every value checked below is a default.
    QuorAudioPluginProcessor processor;
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    const auto* bytes = static_cast<const unsigned char*> (chunk.getData());
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes), 4), "VC2!");

    // The top byte is widened to uint32 before shifting, because shifting an int-promoted byte of
    // 0x80 or more by 24 would overflow a signed int.
    const juce::uint32 length = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ (length + 9, chunk.getSize());
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);

    const auto text = stateXml (processor);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The text must be one line; XML written with line breaks fails this check.
    EXPECT_EQ (text.indexOfChar ('\n'), -1);

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("vrak"));
    EXPECT_EQ (xml->getNumAttributes(), 0);
    // 77 PARAM children and no root attributes: only parameters are saved, one element each.
    EXPECT_EQ (xml->getNumChildElements(), 77);

    for (auto* child : xml->getChildIterator())
    {
        EXPECT_TRUE (child->hasTagName ("PARAM"));
        EXPECT_EQ (child->getNumAttributes(), 2);
    }
    // Default values are written with a ".0" even when they are whole numbers, so these checks
    // compare text, not numbers.
    EXPECT_EQ (xml->getChildByAttribute ("id", "hp_parameter")->getStringAttribute ("value"), "5.0");
    EXPECT_EQ (xml->getChildByAttribute ("id", "filter_cutoff_parameter")->getStringAttribute ("value"), "20000.0");
    EXPECT_EQ (xml->getChildByAttribute ("id", "mix_parameter")->getStringAttribute ("value"), "50.0");
}

TEST (State, RoundTripRestoresEveryValueExactly)
{
    // Random values with defaults mixed in, then both ends of every range.
    const std::function<void (QuorAudioPluginProcessor&)> settings[] = {
        [] (QuorAudioPluginProcessor& p) { setDistinctValues (p); },
        [] (QuorAudioPluginProcessor& p) { for (auto* parameter : p.getParameters()) parameter->setValueNotifyingHost (0.0f); },
        [] (QuorAudioPluginProcessor& p) { for (auto* parameter : p.getParameters()) parameter->setValueNotifyingHost (1.0f); },
    };

    // A fresh source and target for each setting, so nothing carries over from the previous case.
    for (const auto& apply : settings)
    {
        QuorAudioPluginProcessor source;
        apply (source);
        juce::MemoryBlock chunk;
        source.getStateInformation (chunk);

        QuorAudioPluginProcessor target;
        for (auto* parameter : target.getParameters())
            parameter->setValueNotifyingHost (0.77f); // every value off its default and off the source's
        // The 0.77 fill means a parameter the restore skipped would show up as a mismatch instead
        // of matching by chance.
        target.setStateInformation (chunk.getData(), (int) chunk.getSize());

        const auto expected = allValues (source);
        const auto restored = allValues (target);
        // EXPECT_EQ, not EXPECT_FLOAT_EQ: the restore must be bit-exact, not merely close.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ (restored[i], expected[i]) << vornix::ParameterTable::rows()[i].id;
    }
}

TEST (State, MissingParametersTakeDefaultsAndValuesAreLimited)
{
    QuorAudioPluginProcessor source;
    setRaw (source, "delay_time", 700.0f);
    setRaw (source, "drive_parameter", 33.0f);
    auto xml = juce::parseXML (stateXml (source));
    ASSERT_NE (xml, nullptr);

    // A missing parameter takes its default (0 here) rather than keeping the target's 1500, so
    // restoring is not a merge with the target's current state.
    xml->removeChildElement (xml->getChildByAttribute ("id", "delay_time"), true);
    // 50000 lies above the parameter's range and is expected back as 20000, its top; local_mix0's
    // -3 comes back as 0, and the unknown id is ignored without spoiling the rest.
    xml->getChildByAttribute ("id", "hp_parameter")->setAttribute ("value", 50000.0);
    xml->getChildByAttribute ("id", "local_mix0")->setAttribute ("value", -3.0);
    auto* stranger = xml->createNewChildElement ("PARAM");
    stranger->setAttribute ("id", "not_a_parameter");
    stranger->setAttribute ("value", 1.0);

    QuorAudioPluginProcessor target;
    setRaw (target, "delay_time", 1500.0f);
    const auto chunk = chunkFromText (xml->toString (juce::XmlElement::TextFormat().singleLine()));
    target.setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (getRaw (target, "delay_time"), 0.0f);
    // drive_parameter's 33 still comes through beside the edited entries, so one bad value does
    // not reject the chunk.
    EXPECT_FLOAT_EQ (getRaw (target, "drive_parameter"), 33.0f);
    EXPECT_EQ (getRaw (target, "hp_parameter"), 20000.0f);
    EXPECT_EQ (getRaw (target, "local_mix0"), 0.0f);
}

TEST (State, NonFiniteValuesReturnToTheDefault)
{
    QuorAudioPluginProcessor source;
    auto xml = juce::parseXML (stateXml (source));
    // "nan", "inf" and "-1e999" (which overflows to minus infinity) go back to each parameter's
    // default, not to a range limit: delay_time's "inf" gives 0 although 5000 gives 2000 in the
    // next test.
    xml->getChildByAttribute ("id", "drive_parameter")->setAttribute ("value", "nan");
    xml->getChildByAttribute ("id", "delay_time")->setAttribute ("value", "inf");
    xml->getChildByAttribute ("id", "mix_parameter")->setAttribute ("value", "-1e999");
    // A finite value next to the bad ones, to show that the others are still applied.
    xml->getChildByAttribute ("id", "hp_parameter")->setAttribute ("value", 300.0);

    QuorAudioPluginProcessor target;
    setRaw (target, "drive_parameter", 70.0f);
    setRaw (target, "delay_time", 900.0f);
    const auto chunk = chunkFromText (xml->toString (juce::XmlElement::TextFormat().singleLine()));
    target.setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (getRaw (target, "drive_parameter"), 0.0f);
    EXPECT_EQ (getRaw (target, "delay_time"), 0.0f);
    EXPECT_EQ (getRaw (target, "mix_parameter"), 50.0f);
    EXPECT_FLOAT_EQ (getRaw (target, "hp_parameter"), 300.0f);
    // getValue is the normalised value; none may be left non-finite.
    for (auto* parameter : target.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue()));
}

TEST (State, DelayTimeAboveRangeIsLimited)
{
    QuorAudioPluginProcessor source;
    auto xml = juce::parseXML (stateXml (source));
    xml->getChildByAttribute ("id", "delay_time")->setAttribute ("value", 5000.0);

    QuorAudioPluginProcessor target;
    const auto chunk = chunkFromText (xml->toString (juce::XmlElement::TextFormat().singleLine()));
    target.setStateInformation (chunk.getData(), (int) chunk.getSize());
    // A finite value above the range is limited to the top, 2000, unlike the non-finite case
    // above.
    EXPECT_EQ (getRaw (target, "delay_time"), 2000.0f);
}

TEST (State, UnusableChunksChangeNothing)
{
    QuorAudioPluginProcessor source;
    juce::MemoryBlock valid;
    source.getStateInformation (valid);

    // Writes the length in the machine's byte order, which matches the header's little-endian
    // layout only on little-endian hosts.
    auto withLength = [&valid] (juce::uint32 length)
    {
        juce::MemoryBlock block (valid);
        block.copyFrom (&length, 4, 4);
        return block;
    };
    // Keeps the first size bytes, so the header's length then promises more text than follows.
    auto truncatedTo = [&valid] (size_t size) { return juce::MemoryBlock (valid.getData(), size); };
    auto wrongMagic = [&valid] { juce::MemoryBlock block (valid); static_cast<char*> (block.getData())[0] = 'X'; return block; };
    // A lead byte promising more bytes than follow once made the parser read past the text.
    auto brokenUtf8 = [&valid]
    {
        juce::MemoryBlock block (valid);
        auto* bytes = static_cast<unsigned char*> (block.getData());
        // 0xff is never valid in UTF-8; the valid chunk must be longer than 68 bytes for this to
        // land inside it.
        std::memset (bytes + 60, 0xff, 8);
        return block;
    };

    // Each case fails a different check: too short for a header, a header with no text, a zero or
    // top-bit length, a foreign magic, text that is not XML, a root other than vrak (even though
    // it holds a valid PARAM), XML cut before its end, and bytes that are not UTF-8.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> chunks = {
        { "empty", juce::MemoryBlock() },
        { "magic only", truncatedTo (4) },
        { "eight bytes", truncatedTo (8) },
        { "length zero", withLength (0) },
        { "top bit set", withLength (0x80000010u) },
        { "wrong magic", wrongMagic() },
        { "not xml", chunkFromText ("this is not xml at all") },
        { "foreign root", chunkFromText ("<?xml version=\"1.0\"?><OTHER><PARAM id=\"drive_parameter\" value=\"99\"/></OTHER>") },
        { "cut inside the xml", truncatedTo (40) },
        { "malformed utf-8", brokenUtf8() },
    };

    for (const auto& [name, chunk] : chunks)
    {
        SCOPED_TRACE (name);
        QuorAudioPluginProcessor target;
        setDistinctValues (target);
        const auto before = allValues (target);
        target.setStateInformation (chunk.getData(), (int) chunk.getSize());
        // Compares the whole vector, so a single parameter changed by a rejected chunk fails the
        // case.
        EXPECT_EQ (allValues (target), before);
    }
}

TEST (State, LengthBeyondTheDataDecodesWhatIsPresent)
{
    QuorAudioPluginProcessor source;
    setRaw (source, "drive_parameter", 42.0f);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    // The length now points 1000 bytes past the chunk's end; the restore must still read the text
    // that is present, unlike the cut-XML case, which is rejected because its XML is incomplete.
    const juce::uint32 inflated = (juce::uint32) chunk.getSize() + 1000;
    chunk.copyFrom (&inflated, 4, 4);

    QuorAudioPluginProcessor target;
    target.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FLOAT_EQ (getRaw (target, "drive_parameter"), 42.0f);
}

TEST (State, EnvelopeFollowerIsRestoredWithTheProjectAndDrivesTheBlend)
{
    // FX Amount 0 with a hard drive: only the follower lets the distorted share through.
    auto distortion = [] (QuorAudioPluginProcessor& processor)
    {
        // 20 blocks of 480 samples at 48 kHz are 200 ms; only the last block's difference is
        // returned, so the earlier blocks give the processing time to settle.
        processor.prepareToPlay (48000.0, 480);
        juce::AudioBuffer<float> buffer (2, 480), input (2, 480);
        juce::MidiBuffer midi;
        float difference = 0.0f;
        for (int block = 0; block < 20; ++block)
        {
            // The last argument is the running sample position, so the sine carries on across
            // blocks instead of restarting each one.
            fillSine (input, 220.0, 48000.0, 0.5f, block * 480);
            buffer.makeCopyOf (input);
            processor.processBlock (buffer, midi);
            // Subtracting the dry input leaves only what the processing added on channel 0; below
            // 1e-4 means the output is the input, and above 0.02 means the distorted share is
            // audible.
            buffer.addFrom (0, 0, input, 0, 0, 480, -1.0f);
            difference = buffer.getRMSLevel (0, 0, 480);
        }
        return difference;
    };

    QuorAudioPluginProcessor source;
    setRaw (source, "mix_parameter", 0.0f);
    setRaw (source, "drive_parameter", 100.0f);
    // With mix at 0 and drive at 100, the output should still be the dry signal.
    EXPECT_LT (distortion (source), 1.0e-4f);

    setRaw (source, "envelope_follower_parameter", 1.0f);
    EXPECT_GT (distortion (source), 0.02f);

    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    QuorAudioPluginProcessor target;
    target.setStateInformation (chunk.getData(), (int) chunk.getSize());
    // The restored processor must not only hold the value but also process with it.
    EXPECT_EQ (getRaw (target, "envelope_follower_parameter"), 1.0f);
    EXPECT_GT (distortion (target), 0.02f);
}

TEST (StateFile, AFailedSaveKeepsTheEarlierFile)
{
    // A random folder name keeps parallel or repeated runs from sharing files.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("vornix-state-file-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("song.state");

    QuorAudioPluginProcessor processor;
    setRaw (processor, "drive_parameter", 12.0f);
    ASSERT_TRUE (vornix::StateFile::save (processor, file).wasOk());
    juce::MemoryBlock original;
    ASSERT_TRUE (file.loadFileAsData (original));

    // Run out of room half way (a file size limit binds root too).
    setRaw (processor, "drive_parameter", 88.0f);
    auto failed = juce::Result::ok();
    {
        // The limit stays in force only inside this block, so the later reads and the cleanup are
        // not limited.
        const ScopedFileSizeLimit fullDisk (512);
        ASSERT_TRUE (fullDisk.isActive());
        failed = vornix::StateFile::save (processor, file);
    }

    EXPECT_TRUE (failed.failed());
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    // The earlier file must be byte for byte the same, and only one file may remain in the folder,
    // so a failed save leaves no partial file behind.
    EXPECT_EQ (after, original);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);

    QuorAudioPluginProcessor reader;
    ASSERT_TRUE (vornix::StateFile::load (reader, file).wasOk());
    // The file still loads and holds the earlier value, 12, not the 88 the failed save tried to
    // write.
    EXPECT_FLOAT_EQ (getRaw (reader, "drive_parameter"), 12.0f);
    folder.deleteRecursively();
}

TEST (State, SavedStateHoldsEachKnownParameterOnceWithAFiniteValue)
{
    // A chunk as a careless host or an old tool might write it: a stranger, a repeat
    // (the first counts, as the parameters read it), garbage and an empty value.
    const auto chunk = chunkFromText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><vrak note=\"x\">"
                                      "<PARAM id=\"not_a_parameter\" value=\"1\"/>"
                                      "<PARAM id=\"drive_parameter\" value=\"10\"/>"
                                      "<PARAM id=\"drive_parameter\" value=\"90\"/>"
                                      "<PARAM id=\"delay_time\" value=\"abc\"/>"
                                      "<PARAM id=\"mix_parameter\" value=\"\"/>"
                                      "<OTHER id=\"hp_parameter\" value=\"300\"/>"
                                      "</vrak>");
    QuorAudioPluginProcessor processor;
    setRaw (processor, "delay_time", 900.0f);
    // applyState reports success despite the root's attribute, the unknown id, the repeat and the
    // bad values.
    ASSERT_TRUE (processor.applyState (chunk.getData(), (int) chunk.getSize()));

    // The first drive_parameter (10) wins over the repeat (90); "abc" and "" give the defaults 0
    // and 50; and the OTHER element still sets hp_parameter to 300, so entries are matched by
    // their id, not their tag.
    EXPECT_FLOAT_EQ (getRaw (processor, "drive_parameter"), 10.0f);
    EXPECT_EQ (getRaw (processor, "delay_time"), 0.0f);
    EXPECT_EQ (getRaw (processor, "mix_parameter"), 50.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "hp_parameter"), 300.0f);

    // A host that sends NaN must not get "nan" back in its project.
    processor.parameters.getParameter ("filter_cutoff_parameter")->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

    // The saved copy drops the root attribute, the unknown id and the repeat.
    auto xml = juce::parseXML (stateXml (processor));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 0);
    ASSERT_EQ (xml->getNumChildElements(), vornix::numParameters);

    size_t row = 0;
    for (auto* child : xml->getChildIterator())
    {
        // Children must come out in ParameterTable row order, one per known parameter.
        const auto& expected = vornix::ParameterTable::rows()[row++];
        EXPECT_TRUE (child->hasTagName ("PARAM"));
        EXPECT_EQ (child->getStringAttribute ("id"), juce::String (expected.id));
        const auto value = child->getStringAttribute ("value");
        // The character check keeps text such as "nan" or "inf" out, which a parse that only
        // checks the value could miss.
        EXPECT_TRUE (std::isfinite (value.getDoubleValue()) && value.containsOnly ("0123456789.-e")) << expected.id << " " << value;
    }

    // The NaN set on filter_cutoff_parameter is saved as that parameter's default.
    EXPECT_EQ (xml->getChildByAttribute ("id", "drive_parameter")->getDoubleAttribute ("value"), 10.0);
    EXPECT_EQ (xml->getChildByAttribute ("id", "filter_cutoff_parameter")->getDoubleAttribute ("value"),
               (double) vornix::ParameterTable::find ("filter_cutoff_parameter")->defaultValue);
}
