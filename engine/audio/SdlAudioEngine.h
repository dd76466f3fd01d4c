#pragma once
// Sound through SDL2_mixer (OGG music and effects; files of other formats are refused). The device
// opens on first use, and the mixer library is loaded then; when either cannot be had, the engine
// logs once and carries on silently with the same state.

#include "engine/audio/AudioEngine.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace zen {

class FileUtils;
class MixerLibrary;

/// The desktop audio engine. Only one may hold the audio device at a time; a second one
/// stays silent. Used from the main thread only.
class SdlAudioEngine : public AudioEngine {
public:
    /// An engine resolving paths through `files`; opens nothing yet.
    explicit SdlAudioEngine(FileUtils& files);
    /// An engine resolving paths through `files` whose mixer is the library named `mixerLibrary` (a
    /// soname; ignored where the mixer is linked in); opens nothing yet.
    SdlAudioEngine(FileUtils& files, std::string mixerLibrary);
    /// An engine resolving paths through FileUtils::instance().
    SdlAudioEngine();
    /// Stops everything, frees all sound data and closes the device.
    ~SdlAudioEngine() override;

    // The AudioEngine members below do what the interface says; missing files fail even when silent.

    bool playBackgroundMusic(const std::string& path, bool loop = true) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(unsigned id) override;
    bool isEffectPlaying(unsigned id) const override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    /// True once the audio device is open and sound is heard.
    bool isDeviceOpen() const { return device_ == Device::Open; }
    /// True once opening the device failed: the engine plays silently from then on.
    bool isSilent() const { return device_ == Device::Failed; }
    /// Path (as asked) of the loaded music piece, "" when none.
    const std::string& getMusicPath() const { return musicPath_; }
    /// Number of effects loaded in memory.
    size_t loadedEffectCount() const { return chunks_.size(); }

private:
    enum class Device { Closed, Open, Failed };
    /// A silent stand-in for a looping effect: it lasts until stopped.
    struct SilentLoop {
        std::string path;
        bool paused = false;
    };

    bool openDevice();
    bool checkFile(const std::string& path, const char* what) const;
    Mix_Chunk* chunkFor(const std::string& path);
    unsigned takeId();
    int channelOf(unsigned id) const;

    FileUtils& files_;
    std::string mixerName_;             // soname of the mixer, loaded when the device opens
    const MixerLibrary* mix_ = nullptr; // its functions, once loaded
    Device device_ = Device::Closed;
    _Mix_Music* music_ = nullptr;
    std::string musicPath_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::unordered_map<std::string, Mix_Chunk*> chunks_; // by asset name
    std::vector<unsigned> channelIds_;                   // effect id last started per channel
    std::vector<bool> channelLoops_;                     // whether that effect loops
    std::map<unsigned, SilentLoop> silentLoops_;
    unsigned nextId_ = 1;
};

} // namespace zen
