/*
 * Tests the shared sound cache and the search-path lookup beneath it, each test on a fresh
 * AudioHome that installs a headless backend with its own bundle and home directories and opens
 * loopback audio. Resolved paths are remembered for the whole process, so every file name is
 * prefixed with the running test's name and one test's files can never answer another test's
 * lookup. The tests cover the four-directory search order, which lookups are remembered, refusal
 * of names that climb out of the directories, the choice of player by suffix, the enable mask,
 * volume reaching every player and teardown while sound plays.
 */
#include "audio/SoundCache.h"

#include <AL/al.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/AudioDevice.h"
#include "audio/BGMusicIOS.h"
#include "audio/OggPlayerIOS.h"
#include "audio/SEffectIOS.h"
#include "foundation/SearchPaths.h"
#include "audio/StreamWorker.h"
#include "platform/Log.h"
#include "tests/audio/support/AudioHome.h"

namespace {

using audiotest::Clip;

class SoundCacheTest : public ::testing::Test {
protected:
    // Every test needs a working device; the assertion stops the test before any cache call if the
    // loopback audio did not open.
    void SetUp() override { ASSERT_TRUE(env_.audio->ok()); }
    // The cache is a process-wide singleton that TeardownWhilePlaying destroys, so it is fetched
    // on each use and never held across a test.
    RK::SoundCache& cache() { return *RK::SoundCache::shared(); }
    // Each test uses its own names: resolved paths are remembered per process.
    std::string name(const std::string& base) const {
        // Example: in ResolvePathOrderAndMemory, name("both.ogg") gives
        // "ResolvePathOrderAndMemory_both.ogg".
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + base;
    }
    // Made anew for each test, which also rebuilds the search list against that test's
    // directories.
    audiotest::AudioHome env_;
};

TEST_F(SoundCacheTest, SearchListIsBundleDocumentsCachesTemporary) {
    // Entry i has id i and weight 30 * (i + 1), so bundle, documents, caches and temporary weigh
    // 30, 60, 90 and 120.
    const auto& list = RK::searchPaths();
    ASSERT_EQ(list.size(), 4u);
    const std::string expected[] = {env_.bundle.path, env_.backend->directories().documents(),
                                    env_.backend->directories().caches(), env_.backend->directories().temporary()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i].id, i);
        EXPECT_EQ(list[i].weight, 30 * (i + 1));
        EXPECT_EQ(list[i].directory, expected[i]);
        // No trailing slash, so joining a directory, "/" and a name gives exactly one separator.
        EXPECT_NE(list[i].directory.back(), '/');
    }
    RK::initSearchPaths();  // rebuilt, not appended
    EXPECT_EQ(RK::searchPaths().size(), 4u);
}

TEST_F(SoundCacheTest, ResolvePathOrderAndMemory) {
    const std::string both = name("both.ogg"), docs = name("docs.ogg"), late = name("late.ogg");
    // The caches directory must exist before files are written into it, because a failed
    // std::ofstream write fails silently.
    std::filesystem::create_directories(env_.backend->directories().caches());
    // "both" sits in bundle and documents and "docs" in documents and caches, so the two lookups
    // below show bundle before documents and documents before caches.
    for (const std::string& path : {env_.bundleFile(both), env_.documentsFile(both), env_.documentsFile(docs),
                                    env_.cachesFile(docs)})
        std::ofstream(path) << "x";
    EXPECT_EQ(RK::resolvePath(both.c_str()), env_.bundleFile(both));
    EXPECT_EQ(RK::resolvePath(docs.c_str()), env_.documentsFile(docs));
    // The first answer sticks, even when the bundle copy goes away.
    std::filesystem::remove(env_.bundleFile(both));
    EXPECT_EQ(RK::resolvePath(both.c_str()), env_.bundleFile(both));
    // Not found is not remembered.
    EXPECT_EQ(RK::resolvePath(late.c_str()), "");
    std::ofstream(env_.cachesFile(late)) << "x";
    EXPECT_EQ(RK::resolvePath(late.c_str()), env_.cachesFile(late));
    // Absolute names are used as they are, existing or not.
    EXPECT_EQ(RK::resolvePath("/no/such/file.ogg"), "/no/such/file.ogg");
    EXPECT_EQ(RK::resolvePath(""), "");
    // Empty and null names both give an empty path instead of failing.
    EXPECT_EQ(RK::resolvePath(nullptr), "");
}

TEST_F(SoundCacheTest, NamesThatClimbOutOfTheSearchDirectoriesAreRefused) {
    std::filesystem::create_directories(env_.bundle.path + "/voice");
    std::ofstream(env_.bundle.path + "/voice/" + name("a.ogg")) << "x";
    const std::string inside = "voice/" + name("a.ogg");
    EXPECT_EQ(RK::resolvePath(inside.c_str()), env_.bundle.path + "/" + inside);
    platform::LogCapture log;
    // The name goes up one level and back down into the bundle by the bundle's own folder name, so
    // it reaches a file that exists; it is still refused, which shows the check is on the name,
    // not on whether the file exists.
    const std::string outside = "../" + std::filesystem::path(env_.bundle.path).filename().string() + "/" + inside;
    EXPECT_EQ(RK::resolvePath(outside.c_str()), "");
    EXPECT_TRUE(log.contains("refusing"));
    // fileExists applies the same refusal.
    EXPECT_FALSE(RK::fileExists(outside.c_str()));
}

// Relative names are checked against the bundle only: "click.wav" fails because the file lies
// under se/, and "se/" fails because it names a directory.
TEST_F(SoundCacheTest, FileExistsAbsoluteAndBundleRelative) {
    std::filesystem::create_directories(env_.bundle.path + "/se");
    std::ofstream(env_.bundle.path + "/se/click.wav") << "x";
    struct Case {
        std::string path;
        bool exists;
    } cases[] = {
        {env_.bundle.path + "/se/click.wav", true},
        {env_.bundle.path + "/se/none.wav", false},
        {"se/click.wav", true},
        {"click.wav", false},
        {"se/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(RK::fileExists(c.path.c_str()), c.exists) << c.path;
    EXPECT_FALSE(RK::fileExists(nullptr));
}

TEST_F(SoundCacheTest, MusicIsMadeOncePerNameAndChosenBySuffix) {
    // The upper-case ".OGG" suffix still gets the Ogg player, so the suffix match ignores case;
    // the two files lie in different search directories.
    const std::string ogg = name("voice.OGG"), wav = name("music.wav");
    ASSERT_TRUE(audiotest::writeOggClip(env_.bundleFile(ogg), {1, 44100, 4000}));
    ASSERT_TRUE(audiotest::writeWavClip(env_.documentsFile(wav), {2, 22050, 4000}));
    RK::BGMusic* voice = cache().getMusic(ogg.c_str());
    ASSERT_NE(voice, nullptr);
    EXPECT_NE(dynamic_cast<RK::OggPlayerIOS*>(voice), nullptr);
    RK::BGMusic* music = cache().getMusic(wav.c_str());
    ASSERT_NE(music, nullptr);
    EXPECT_NE(dynamic_cast<RK::BGMusicIOS*>(music), nullptr);
    // A second request needs no file at all.
    std::filesystem::remove(env_.bundleFile(ogg));
    EXPECT_EQ(cache().getMusic(ogg.c_str()), voice);
    EXPECT_EQ(cache().getMusic(wav.c_str()), music);
}

TEST_F(SoundCacheTest, FailedLoadsAreNotRemembered) {
    const std::string later = name("later.ogg");
    EXPECT_EQ(cache().getMusic(later.c_str()), nullptr);
    EXPECT_EQ(cache().getEffect(later.c_str()), nullptr);
    EXPECT_EQ(cache().getMusic("/absent/abs.ogg"), nullptr);
    EXPECT_EQ(cache().getMusic(""), nullptr);
    // None of the failed requests left a stream running on the worker.
    EXPECT_EQ(RK::StreamWorker::shared().activeCount(), 0u);
    // Writing the file afterwards makes both requests succeed, so the earlier nulls were not
    // cached.
    ASSERT_TRUE(audiotest::writeOggClip(env_.cachesFile(later), {2, 44100, 3000}));
    EXPECT_NE(cache().getMusic(later.c_str()), nullptr);
    EXPECT_NE(cache().getEffect(later.c_str()), nullptr);
}

// Every way a name reaches a file (streamed Ogg music, whole Ogg and
// libsndfile effects, system-player music) opens only regular files: a FIFO
// would block the open for good, a device read without end.
TEST_F(SoundCacheTest, NamesOfDirectoriesFifosAndDevicesLoadNothing) {
    const std::string fifoOgg = name("pipe.ogg"), fifoWav = name("pipe.wav"), dirOgg = name("dir.ogg");
    ASSERT_EQ(::mkfifo(env_.bundleFile(fifoOgg).c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(env_.bundleFile(fifoWav).c_str(), 0600), 0);
    std::filesystem::create_directories(env_.bundleFile(dirOgg));
    // Two FIFOs, a directory, an absolute device path and "." each go through both the music and
    // the effect path.
    for (const std::string& n : {fifoOgg, fifoWav, dirOgg, std::string("/dev/zero"), std::string(".")}) {
        platform::LogCapture log;
        EXPECT_EQ(cache().getMusic(n.c_str()), nullptr) << n;
        EXPECT_EQ(cache().getEffect(n.c_str()), nullptr) << n;
        // The refusal must be logged each time; the captured text goes into the failure message.
        EXPECT_TRUE(log.contains("not a regular file")) << n << ": " << log.text();
    }
}

TEST_F(SoundCacheTest, MusicVolumeReachesEveryPlayer) {
    const std::string a = name("a.ogg"), b = name("b.ogg");
    ASSERT_TRUE(audiotest::writeOggClip(env_.bundleFile(a), {1, 44100, 3000}));
    ASSERT_TRUE(audiotest::writeOggClip(env_.bundleFile(b), {2, 22050, 3000}));
    auto* first = dynamic_cast<RK::OggPlayerIOS*>(cache().getMusic(a.c_str()));
    auto* second = dynamic_cast<RK::OggPlayerIOS*>(cache().getMusic(b.c_str()));
    ASSERT_TRUE(first && second);
    // A single call sets the gain on the OpenAL source of every cached Ogg player, read back
    // directly from OpenAL below.
    cache().setMusicVolume(0.3f);
    for (auto* player : {first, second}) {
        ALfloat gain = 0;
        alGetSourcef(player->sourceName(), AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, 0.3f);
    }
}

TEST_F(SoundCacheTest, EnableMaskGatesEffectsAndSystemMusic) {
    const std::string se = name("se.wav"), bgm = name("bgm.wav"), ogg = name("v.ogg");
    ASSERT_TRUE(audiotest::writeWavClip(env_.bundleFile(se), {1, 44100, 4410}));
    ASSERT_TRUE(audiotest::writeWavClip(env_.bundleFile(bgm), {2, 44100, 44100}));
    ASSERT_TRUE(audiotest::writeOggClip(env_.bundleFile(ogg), {1, 44100, 44100}));
    // The mask starts at 3, letting both gated kinds play.
    EXPECT_EQ(cache().enableMask.load(), 3);
    RK::SEffect* effect = cache().getEffect(se.c_str());
    RK::BGMusic* music = cache().getMusic(bgm.c_str());
    RK::BGMusic* voice = cache().getMusic(ogg.c_str());
    ASSERT_TRUE(effect && music && voice);
    cache().enableMask = 0;
    // With the mask at 0 the effect answers -1 and the .wav music, a system-player kind, does not
    // start.
    EXPECT_EQ(effect->play(0, 1.0f), -1);
    music->play();
    EXPECT_FALSE(music->isPlaying());
    voice->play();  // the streaming player does not consult the mask
    EXPECT_TRUE(voice->isPlaying());
    cache().enableMask = 3;
    // With the mask restored the same objects play again, so gating never needed a reload.
    EXPECT_EQ(effect->play(0, 1.0f), 0);
    music->play();
    EXPECT_TRUE(music->isPlaying());
}

// Tearing the cache down while streams play: worker stopped, players and
// effects gone, device closed, no OpenAL error on the way.
TEST_F(SoundCacheTest, TeardownWhilePlaying) {
    const std::string a = name("loop.ogg"), se = name("se.ogg");
    ASSERT_TRUE(audiotest::writeOggClip(env_.bundleFile(a), {2, 44100, 50000}));
    ASSERT_TRUE(audiotest::writeOggClip(env_.bundleFile(se), {1, 22050, 20000}));
    RK::BGMusic* music = cache().getMusic(a.c_str());
    RK::SEffect* effect = cache().getEffect(se.c_str());
    ASSERT_TRUE(music && effect);
    // Looping keeps the music from ending by itself before the cache is torn down.
    music->setLoop(true);
    music->play();
    effect->play(1, 1.0f);
    env_.audio->run(0.2);
    // alGetError also clears OpenAL's error flag, so this checks only what happened during
    // playback.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // Destroyed while the loop and the effect are both active; the checks below need the worker,
    // device and source pool all released.
    RK::SoundCache::destroyShared();
    EXPECT_EQ(RK::StreamWorker::shared().activeCount(), 0u);
    EXPECT_EQ(RK::StreamWorker::shared().retiredCount(), 0u);
    EXPECT_FALSE(RK::StreamWorker::shared().running());
    EXPECT_EQ(RK::audioDevice(), nullptr);
    EXPECT_EQ(RK::effectSourcePool(), nullptr);
}

}  // namespace
