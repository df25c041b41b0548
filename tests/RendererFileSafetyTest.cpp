// The renderer against files and conditions an adversarial user can make: crafted
// headers, full disks, read-only and linked outputs, interruptions. Every input is
// a few bytes to a few kilobytes, made here.
#include "RendererFixture.h"
#include "RendererProcess.h"
#include "ScopedFileSizeLimit.h"
#include "StateFile.h"

#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vornix::test;

namespace
{
// Little-endian encoders for raw header bytes. le16 keeps only the low 16 bits of v, and le32 and
// le64 chain the smaller encoders low half first, so le32 (16) yields the bytes 10 00 00 00.
std::string le16 (unsigned int v) { return { (char) (v & 0xff), (char) ((v >> 8) & 0xff) }; }
std::string le32 (juce::uint32 v) { return le16 (v & 0xffff) + le16 (v >> 16); }
std::string le64 (juce::uint64 v) { return le32 ((juce::uint32) v) + le32 ((juce::uint32) (v >> 32)); }
// Big-endian counterparts, high half first, used by the AIFF builder.
std::string be16 (unsigned int v) { return { (char) ((v >> 8) & 0xff), (char) (v & 0xff) }; }
std::string be32 (juce::uint32 v) { return be16 (v >> 16) + be16 (v & 0xffff); }

// Builds a 16-byte format chunk at a fixed 48000 Hz. The byte rate and block align follow from the
// arguments: for example, 2 channels of 16 bits give 4-byte frames and 192000 bytes per second.
std::string fmtChunk (unsigned int formatTag, unsigned int channels, unsigned int bits)
{
    const juce::uint32 rate = 48000, frameBytes = channels * bits / 8;
    return "fmt " + le32 (16) + le16 (formatTag) + le16 (channels) + le32 (rate) + le32 (rate * frameBytes) + le16 (frameBytes) + le16 (bits);
}

// 16-bit stereo frames of a steady square wave, loud enough to show in the output.
std::string pcmFrames (int frames)
{
    // Both channels are square waves at ±0x3000. Read as signed 16-bit values, 0x3000 is 12288 and
    // 0xd000 is -12288, about 0.375 of full scale. The left channel flips every 50 frames and the
    // right every 70.
    std::string data;
    for (int i = 0; i < frames; ++i)
        data += le16 ((i / 50) % 2 == 0 ? 0x3000 : 0xd000) + le16 ((i / 70) % 2 == 0 ? 0x3000 : 0xd000);
    return data;
}

// A WAV whose data chunk claims `claimedBytes` while `frames` frames follow.
std::string wav (juce::uint32 claimedBytes, int frames, const std::string& fmt = fmtChunk (1, 2, 16))
{
    // The data size field is written as given, regardless of how many frames follow, which is how
    // a header can overstate its audio. The RIFF size is always the true body length. With the
    // default format the file is 44 header bytes plus 4 per frame.
    const auto body = "WAVE" + fmt + "data" + le32 (claimedBytes) + pcmFrames (frames);
    return "RIFF" + le32 ((juce::uint32) body.size()) + body;
}

// An RF64 file as a stream writes it: every size in its ds64 chunk, the data size huge.
std::string rf64 (juce::uint64 claimedBytes, int frames)
{
    // The ds64 body is 28 bytes: the RIFF size, the data size and the sample count as 64-bit
    // values, then a zero 32-bit count. The sample count is claimedBytes / 4 because a stereo
    // 16-bit frame is 4 bytes. The 32-bit RF64 and data size fields are all ones, so a reader must
    // take the ds64 values.
    const auto ds64 = "ds64" + le32 (28) + le64 (0xffffffffffull) + le64 (claimedBytes) + le64 (claimedBytes / 4) + le32 (0);
    return "RF64" + le32 (0xffffffffu) + "WAVE" + ds64 + fmtChunk (1, 2, 16) + "data" + le32 (0xffffffffu) + pcmFrames (frames);
}

// An AIFF with a COMM chunk (2 channels, 48000 frames, 16 bits, 48 kHz) and no sound data.
std::string aiffWithoutSound (bool withComm)
{
    // The ten-byte rate field (two, four and four bytes) that ends the COMM chunk.
    const std::string rate80 = be16 (0x400e) + be32 (0xbb800000u) + be32 (0);
    // The COMM body is 18 bytes: channels (2), frame count (4), sample size (2) and the 10-byte
    // rate.
    const auto comm = "COMM" + be32 (18) + be16 (2) + be32 (48000) + be16 (16) + rate80;
    // Without withComm the form holds only its type. With it, COMM is present but there is still
    // no SSND chunk, so either way the reader finds no sound data.
    const auto body = "AIFF" + (withComm ? comm : std::string());
    return "FORM" + be32 ((juce::uint32) body.size()) + body;
}

// Adds helpers that write crafted files into the fixture's scratch folder and read back what the
// renderer left there.
class RendererFileSafety : public RendererFiles
{
protected:
    // Writes the bytes verbatim under name in the folder, replacing any file already there. A
    // failed write is reported by the expectation, but the File is still returned.
    juce::File make (const juce::String& name, const std::string& bytes)
    {
        auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    }

    // Every entry of the folder, hidden ones included: nothing may be left behind.
    juce::StringArray entries() const
    {
        juce::StringArray names;
        // A "*" wildcard with ignoreHiddenFiles skips dot-files, so the second pass matches ".*"
        // to catch the hidden temporaries the renderer writes. addIfNotAlreadyThere keeps an entry
        // found by both passes from counting twice.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
            names.add (entry.getFile().getFileName());
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, ".*", juce::File::findFilesAndDirectories))
            names.addIfNotAlreadyThere (entry.getFile().getFileName());
        // A case-sensitive sort makes comparisons independent of directory order. A leading dot
        // sorts before any letter.
        names.sort (false);
        return names;
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    static juce::AudioBuffer<float> samplesOf (const juce::File& file)
    {
        // Returns an empty buffer when no registered format opens the file, so callers see zero
        // channels and zero samples rather than a null reader.
        auto reader = open (file);
        if (reader == nullptr)
            return {};
        // Reads every channel and every frame the reader reports in one call.
        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        return buffer;
    }
};
} // namespace

// Renders once without --bit-depth to get a reference, then renders each format and depth and
// compares the samples with it.
TEST_F (RendererFileSafety, EveryOutputFormatAndBitDepthReadsBackAsRendered)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 3000);
    const auto reference = folder.getChildFile ("reference.wav");
    ASSERT_EQ (runRenderer ({ "--quiet", input.getFullPathName(), reference.getFullPathName() }).exitCode, 0);
    const auto expected = samplesOf (reference);
    // The reference render is the float output every quantised case is measured against.
    ASSERT_EQ (expected.getNumSamples(), 3000);

    // asked is the --bit-depth value and written is the depth the file must report. AIFF and FLAC
    // asked for 32 come back as 24-bit integers, and only 32-bit WAV is floating point.
    struct Case { const char* extension; int asked; int written; bool floating; };
    const Case cases[] = {
        { "wav", 16, 16, false }, { "wav", 24, 24, false }, { "wav", 32, 32, true },
        { "aif", 16, 16, false }, { "aif", 24, 24, false }, { "aiff", 32, 24, false },
        { "flac", 16, 16, false }, { "flac", 24, 24, false }, { "flac", 32, 24, false },
    };

    for (const auto& c : cases)
    {
        const auto output = folder.getChildFile ("out" + juce::String (c.asked) + "." + c.extension);
        SCOPED_TRACE (output.getFileName());
        const auto run = runRenderer ({ "--quiet", "--bit-depth", juce::String (c.asked), input.getFullPathName(), output.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;

        auto reader = open (output);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ ((int) reader->bitsPerSample, c.written);
        EXPECT_EQ (reader->usesFloatingPointData, c.floating);

        const auto actual = samplesOf (output);
        ASSERT_EQ (actual.getNumChannels(), 2);
        ASSERT_EQ (actual.getNumSamples(), 3000);
        // Integer outputs may be off by two steps of their depth: 2 / 2^15 ≈ 6.1e-5 at 16 bits and
        // 2 / 2^23 ≈ 2.4e-7 at 24. A float output must match exactly.
        const float tolerance = c.floating ? 0.0f : 2.0f / (float) (1 << (c.written - 1));
        float worst = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 3000; ++i)
                worst = std::max (worst, std::abs (actual.getSample (channel, i) - juce::jlimit (-1.0f, 1.0f, expected.getSample (channel, i))));
        EXPECT_LE (worst, tolerance);
    }

    // Nothing but the outputs: no temporary file, hidden or not.
    EXPECT_EQ (entries().size(), 2 + (int) std::size (cases));
}

// For each format, the size of a complete render is measured first. The render is then repeated
// under a file-size limit of half that size, and again of one byte less than it.
TEST_F (RendererFileSafety, AFullDiskFailsTheRenderAndKeepsTheEarlierOutput)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 17000);

    for (const auto* extension : { "wav", "aiff", "flac" })
    {
        // The size a whole render has, then limits that stop it half way and at the very end.
        const auto whole = folder.getChildFile (juce::String ("whole.") + extension);
        ASSERT_EQ (runRenderer ({ "--quiet", input.getFullPathName(), whole.getFullPathName() }).exitCode, 0);
        // Measured per format, because the WAV, AIFF and FLAC encodings of the same audio differ
        // in size.
        const auto size = (rlim_t) whole.getSize();
        // Deleted so it is absent from the before listing and cannot be mistaken for a leftover.
        whole.deleteFile();

        // size / 2 stops the write mid-audio. With size - 1, all but the last byte get through, so
        // only the very last write fails.
        for (const auto limit : { size / 2, size - 1 })
        {
            SCOPED_TRACE (juce::String (extension) + " limit " + juce::String ((juce::int64) limit) + " of " + juce::String ((juce::int64) size));
            // A placeholder at the output path. Whatever the limit, the render must leave its
            // contents as they are.
            const auto output = make (juce::String ("out.") + extension, "the earlier output");
            const auto before = entries();

            // Declared outside the block so the result outlives the limit object. The limit is
            // lifted before the checks and before the next make().
            RendererRun run;
            {
                const ScopedFileSizeLimit fullDisk (limit);
                ASSERT_TRUE (fullDisk.isActive());
                run = runRenderer ({ "--quiet", input.getFullPathName(), output.getFullPathName() });
            }

            // The reason is the system's when it gave one, else that the write fell short.
            expectOneLineError (run, "cannot write \"" + output.getFullPathName() + "\": ");
            EXPECT_TRUE (run.output.contains (" (disk full?); ")) << run.output;
            // The byte count in the message must equal the limit exactly. For example, with size
            // 140000 the half-way case must say "only 70000 bytes reached the disk".
            EXPECT_TRUE (run.output.contains (" (disk full?); only " + juce::String ((juce::int64) limit) + " bytes reached the disk; the output is unchanged")) << run.output;
            EXPECT_EQ (output.loadFileAsString(), "the earlier output");
            // The same entries as before the run, so no temporary file survived the failed write.
            EXPECT_EQ (entries(), before);
        }
    }
}

// Each crafted input overstates its frame count. The renderer must still succeed, render only the
// frames present and print one warning naming both counts.
TEST_F (RendererFileSafety, HeadersThatClaimMoreThanTheFileHoldsRenderWhatIsPresentAndWarn)
{
    struct Case { const char* name; std::string bytes; juce::int64 claimed; juce::int64 present; };
    const Case cases[] = {
        // What tools writing to a pipe leave in the header, with one second of audio after it.
        { "streamed.wav", wav (0x7ffff000u, 48000), 0x7ffff000 / 4, 48000 },
        { "unknown-size.wav", wav (0xffffffffu, 48000), 0xffffffffu / 4, 48000 },
        { "streamed-rf64.wav", rf64 (1ull << 40, 48000), (1ll << 40) / 4, 48000 },
        // Two seconds promised, 1000 bytes in all.
        { "short.wav", wav (2 * 48000 * 4, (1000 - 44) / 4), 2 * 48000, (1000 - 44) / 4 },
    };

    // And a FLAC stream whose stream info claims the most its 36 bits can say.
    const auto flac = writeSine ("in.flac", 2, 48000.0, 48000);
    const auto encoded = bytesOf (flac);
    // Copied into a string so that single header bytes can be patched.
    std::string flacBytes (static_cast<const char*> (encoded.getData()), encoded.getSize());
    // Checks for the FLAC marker, so the fixed offsets below land in the stream info block that
    // follows it.
    ASSERT_EQ (flacBytes.substr (0, 4), "fLaC");
    flacBytes[21] = (char) (flacBytes[21] | 0x0f); // the total's top four bits share a byte with the sample size
    // Bytes 22 to 25 are the total's low 32 bits. Together with the four bits set in byte 21, all
    // 36 bits of the total become ones.
    for (size_t i = 22; i < 26; ++i)
        flacBytes[i] = (char) 0xff;

    std::vector<Case> all (std::begin (cases), std::end (cases));
    all.push_back ({ "streamed.flac", flacBytes, 0xffffffffll, 48000 }); // the framework keeps the total's low 32 bits

    for (const auto& c : all)
    {
        SCOPED_TRACE (c.name);
        const auto input = make (c.name, c.bytes);
        const auto output = folder.getChildFile (juce::String ("out-") + c.name);
        const auto run = runRenderer ({ "--quiet", input.getFullPathName(), output.getFullPathName() });

        // Overstated and truncated headers are not errors: the exit code is 0.
        ASSERT_EQ (run.exitCode, 0) << run.output;
        // Even with --quiet, the warning is printed and is the only line of output.
        EXPECT_EQ (run.output.trim(), "vornix-render: warning: the input \"" + input.getFullPathName() + "\": the header claims "
                                          + juce::String (c.claimed) + " frames but the file holds " + juce::String (c.present)
                                          + "; rendering those");
        const auto rendered = samplesOf (output);
        // The output length follows the frames actually in the file, not the header's claim.
        EXPECT_EQ (rendered.getNumSamples(), c.present);
        // The sound itself came through (the processor's ramps keep the first 239 frames quiet).
        if (c.present >= 48000)
        {
            EXPECT_GT (rendered.getMagnitude (0, 0, (int) c.present), 0.05f);
        }
    }

    // A header that tells the truth renders without a word.
    const auto honest = make ("honest.wav", wav (4 * 1000, 1000));
    const auto run = runRenderer ({ "--quiet", honest.getFullPathName(), folder.getChildFile ("out-honest.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.isEmpty()) << run.output;
}

// Builds inputs and outputs that must each fail with one named reason. Afterwards it checks that
// the folder and both read-only files are unchanged.
TEST_F (RendererFileSafety, FailingInputsAndOutputsNameTheirCauseAndChangeNothing)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 1000);
    const auto output = folder.getChildFile ("out.wav");
    const auto path = [] (const juce::File& file) { return file.getFullPathName(); };

    // Format tag 3 with 64-bit stereo samples gives 16-byte frames; 100 zero frames follow the
    // header.
    const auto float64 = make ("float64.wav", wav (16 * 100, 0, fmtChunk (3, 2, 64)) + std::string (16 * 100, '\0'));
    // Declares 65535 channels over a 4-byte data chunk, so the refusal has to come from the
    // channel count alone.
    const auto manyChannels = make ("channels.wav", wav (4, 0, fmtChunk (1, 65535, 16)) + std::string (4, '\0'));
    const auto noSound = make ("nosound.aiff", aiffWithoutSound (true));
    const auto headerOnly = make ("header.aiff", aiffWithoutSound (false));
    // A named pipe. Opening one for reading can block until a writer appears, so the renderer must
    // refuse it by its file type.
    const auto fifo = folder.getChildFile ("fifo.wav");
    ASSERT_EQ (::mkfifo (path (fifo).toRawUTF8(), 0644), 0);
    const auto directory = folder.getChildFile ("folder.wav");
    ASSERT_TRUE (directory.createDirectory());
    // Mode 0444 removes write permission for everyone, the owner included.
    const auto readOnly = make ("read-only.wav", "keep me");
    ::chmod (path (readOnly).toRawUTF8(), 0444);
    const auto readOnlyState = make ("read-only.state", "keep me too");
    ::chmod (path (readOnlyState).toRawUTF8(), 0444);
    // 300 × 1024 = 307200 bytes. The case relies on StateFile::maximumFileSize being smaller than
    // that.
    const auto bigState = make ("big.state", std::string (300 * 1024, 'x'));
    // 252 letters plus ".wav" make a 256-byte name, which this case expects the system to refuse
    // as too long.
    const auto longName = folder.getChildFile (juce::String::repeatedString ("n", 252) + ".wav");
    // Taken after every fixture exists. No case may add or remove an entry.
    const auto before = entries();

    const auto cannotRead = [&path] (const juce::File& file, const char* reason) { return "cannot read input \"" + path (file) + "\": " + reason; };
    const auto cannotWrite = [&path] (const juce::File& file, const char* reason) { return "cannot write \"" + path (file) + "\": " + reason; };

    // None of the arguments include --quiet. expected is the reason text that must follow
    // "vornix-render: error: ".
    struct Case { juce::StringArray arguments; juce::String expected; };
    const Case cases[] = {
        { { path (float64), path (output) }, cannotRead (float64, "unsupported encoding: the WAV file header names a sample format the renderer cannot read") },
        { { path (manyChannels), path (output) }, cannotRead (manyChannels, "it declares more than 64 channels") },
        { { path (noSound), path (output) }, cannotRead (noSound, "an AIFF file without sound data (no SSND chunk)") },
        { { path (headerOnly), path (output) }, cannotRead (headerOnly, "an AIFF file without sound data (no SSND chunk)") },
        { { path (fifo), path (output) }, cannotRead (fifo, "not a regular file") },
        { { path (directory), path (output) }, cannotRead (directory, "it is a directory") },
        { { path (input), path (directory) }, cannotWrite (directory, "it is a directory") },
        { { path (input), path (readOnly) }, cannotWrite (readOnly, "the file is read-only (--force replaces it)") },
        { { path (input), path (longName) }, cannotWrite (longName, "file name too long") },
        { { "--save-state", path (readOnlyState), path (input), path (output) },
          "cannot write state file \"" + path (readOnlyState) + "\": the file is read-only (--force replaces it)" },
        { { "--save-preset", path (folder.getChildFile ("none/p.vornix")), path (input), path (output) },
          "cannot write preset file \"" + path (folder.getChildFile ("none/p.vornix")) + "\": the folder does not exist" },
        { { "--state", "/dev/zero", path (input), path (output) }, "cannot read state file \"/dev/zero\": not a regular file" },
        { { "--state", path (bigState), path (input), path (output) },
          "cannot read state file \"" + path (bigState) + "\": larger than " + juce::String ((int) vornix::StateFile::maximumFileSize) + " bytes" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto run = runRenderer (c.arguments);
        expectOneLineError (run, c.expected);
        // Stricter than the containment check above: the trimmed output must be exactly the prefix
        // plus the reason.
        EXPECT_EQ (run.output.trim(), "vornix-render: error: " + c.expected);
    }

    // No failure left an output or a temporary file, and the read-only files keep their contents.
    EXPECT_EQ (entries(), before);
    EXPECT_EQ (readOnly.loadFileAsString(), "keep me");
    EXPECT_EQ (readOnlyState.loadFileAsString(), "keep me too");
}

TEST_F (RendererFileSafety, ReadOnlyOutputsNeedForceAndLinksAreWrittenThrough)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 1000);

    // --force replaces a read-only output, which stays read-only.
    const auto readOnly = make ("read-only.wav", "old");
    ::chmod (readOnly.getFullPathName().toRawUTF8(), 0444);
    // --force overrides the read-only refusal that the failing-inputs test expects without it.
    ASSERT_EQ (runRenderer ({ "--quiet", "--force", input.getFullPathName(), readOnly.getFullPathName() }).exitCode, 0);
    EXPECT_EQ (samplesOf (readOnly).getNumSamples(), 1000);
    struct stat info {};
    ASSERT_EQ (::stat (readOnly.getFullPathName().toRawUTF8(), &info), 0);
    // Only the permission bits are compared: the replaced file is still 0444.
    EXPECT_EQ (info.st_mode & 0777, 0444u);

    // A link (relative, in a chain) stays a link; its target gets the audio.
    ASSERT_TRUE (folder.getChildFile ("songs").createDirectory());
    const auto target = make ("songs/target.wav", "old");
    const auto middle = folder.getChildFile ("middle.wav");
    const auto link = folder.getChildFile ("link.wav");
    // Relative link targets resolve from the link's own folder: link.wav points to middle.wav,
    // which points to songs/target.wav.
    ASSERT_EQ (::symlink ("songs/target.wav", middle.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("middle.wav", link.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (runRenderer ({ "--quiet", input.getFullPathName(), link.getFullPathName() }).exitCode, 0);
    // Rendering through the chain replaces neither link: both are still symbolic links.
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (middle.isSymbolicLink());
    EXPECT_EQ (samplesOf (target).getNumSamples(), 1000);

    // A name of 250 bytes works; its temporary name fits too.
    const auto longName = folder.getChildFile (juce::String::repeatedString ("n", 246) + ".wav");
    ASSERT_EQ (runRenderer ({ "--quiet", input.getFullPathName(), longName.getFullPathName() }).exitCode, 0);
    EXPECT_EQ (samplesOf (longName).getNumSamples(), 1000);
    // The six entries are in.wav, read-only.wav, songs, middle.wav, link.wav and the long name; no
    // temporary is left.
    EXPECT_EQ (entries().size(), 6);
}

TEST_F (RendererFileSafety, AFailedSaveAfterTheRenderSaysWhatWasWrittenAndKeepsTheAudio)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 1000);
    const auto output = make ("out.wav", "the earlier output");
    const auto state = folder.getChildFile ("after.state");
    const auto preset = folder.getChildFile ("after.vornix");
    const auto picture = folder.getChildFile ("editor.png");

    // Room for the audio (8 kB), the state and the preset, not for the picture.
    RendererRun run;
    {
        // The stereo float output of 1000 frames is 1000 × 2 × 4 = 8000 bytes of audio. The limit
        // of 20000 bytes leaves room for that, the state and the preset, but not for the picture.
        const ScopedFileSizeLimit fullDisk (20000);
        ASSERT_TRUE (fullDisk.isActive());
        run = runRenderer ({ "--quiet", "--save-state", state.getFullPathName(), "--save-preset", preset.getFullPathName(),
                             "--snapshot", picture.getFullPathName(), input.getFullPathName(), output.getFullPathName() });
    }

    // The picture fails before the audio is written. The state and preset saved earlier stay on
    // disk and are named in the order they were written.
    expectOneLineError (run, "cannot write \"" + picture.getFullPathName() + "\": File too large; the output audio was not written; "
                             "already written: " + state.getFullPathName() + ", " + preset.getFullPathName());
    // The output path still holds the placeholder.
    EXPECT_EQ (output.loadFileAsString(), "the earlier output");
    EXPECT_FALSE (picture.exists());
    // The state and the preset are the only new entries.
    EXPECT_EQ (entries(), juce::StringArray ({ "after.state", "after.vornix", "in.wav", "out.wav" }));
}

TEST_F (RendererFileSafety, AnInterruptedRenderRemovesItsHiddenTemporaryFile)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 4800);
    const auto output = folder.getChildFile ("out.wav");

    for (const int signalNumber : { SIGINT, SIGTERM })
    {
        SCOPED_TRACE (signalNumber);
        // The renderer runs in a forked child so the test can signal it and collect how it ended.
        const pid_t child = ::fork();
        ASSERT_GE (child, 0);
        if (child == 0)
        {
            // --tail 3600 adds an hour of tail, 3600 × 48000 = 172800000 frames, which keeps the
            // render busy long after its temporary appears.
            const auto in = input.getFullPathName().toStdString(), out = output.getFullPathName().toStdString();
            ::execl (VORNIX_RENDER_BINARY, VORNIX_RENDER_BINARY, "--quiet", "--tail", "3600", in.c_str(), out.c_str(), (char*) nullptr);
            ::_exit (127);
        }

        // While it renders, the only new entry is hidden.
        juce::StringArray during;
        // Polls every 10 ms for up to 1000 tries, about ten seconds, until a second entry shows
        // up.
        for (int wait = 0; wait < 1000 && during.size() < 2; ++wait)
        {
            juce::Thread::sleep (10);
            during = entries();
        }
        ASSERT_EQ (during.size(), 2) << during.joinIntoString (" ");
        // The case-sensitive sort puts the dot-prefixed temporary ahead of in.wav, so it is
        // during[0].
        EXPECT_TRUE (during[0].startsWith (".out.wav.") && during[0].endsWith (".tmp")) << during[0];

        ::kill (child, signalNumber);
        int status = 0;
        ASSERT_EQ (::waitpid (child, &status, 0), child);
        // The child must end by the very signal sent, not by a normal exit.
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signalNumber);
        // Only the input remains: the temporary is gone and out.wav was never created, so the
        // second signal starts from the same state.
        EXPECT_EQ (entries(), juce::StringArray ({ "in.wav" }));
    }
}

// Files rendered side by side each have their own temporary file: an interruption
// removes every one, and the batch's folder is left as it was.
TEST_F (RendererFileSafety, AnInterruptedBatchRemovesEveryJobsTemporaryFile)
{
    const auto first = writeSine ("first.wav", 2, 48000.0, 4800);
    const auto second = writeSine ("second.wav", 2, 48000.0, 4800);
    const auto out = folder.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());

    // Two inputs rendered with --jobs 2 into the out folder, with the same hour-long tail.
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        const auto a = first.getFullPathName().toStdString(), b = second.getFullPathName().toStdString(), o = out.getFullPathName().toStdString();
        ::execl (VORNIX_RENDER_BINARY, VORNIX_RENDER_BINARY, "--quiet", "--jobs", "2", "--tail", "3600", a.c_str(), b.c_str(), "-o", o.c_str(),
                 (char*) nullptr);
        ::_exit (127);
    }

    int hidden = 0;
    // Waits, for about ten seconds at most, until both jobs have a hidden temporary in the output
    // folder.
    for (int wait = 0; wait < 1000 && hidden < 2; ++wait)
    {
        juce::Thread::sleep (10);
        // The ".*.tmp" pattern counts only hidden temporaries, never finished outputs.
        hidden = out.getNumberOfChildFiles (juce::File::findFiles, ".*.tmp");
    }
    EXPECT_EQ (hidden, 2);

    ::kill (child, SIGTERM);
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGTERM);
    // With both temporaries removed and no output written, the folder is empty.
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}
