#include "engine/audio/SdlAudioEngine.h"

#include "engine/audio/MixerLibrary.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include <SDL.h>

namespace zen {

namespace {

constexpr int kChannels = 32;

// SDL_mixer has one global device; the engine that opened it is the only one to use it.
bool deviceTaken = false;

int mixVolume(float volume)
{
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// The game's sounds are Ogg files. SDL_mixer's readers of the other formats lose memory on damaged
// files (a FLAC one keeps its whole decoding stream), so nothing but an Ogg file reaches the mixer.
bool isOggFile(const std::string& fullPath)
{
    char magic[4] = {};
    std::ifstream in(fullPath, std::ios::binary);
    return in.read(magic, sizeof magic) && std::memcmp(magic, "OggS", sizeof magic) == 0;
}

} // namespace

SdlAudioEngine::SdlAudioEngine(FileUtils& files) : files_(files), mixerName_(MixerLibrary::kDefaultName)
{
}

SdlAudioEngine::SdlAudioEngine(FileUtils& files, std::string mixerLibrary)
    : files_(files), mixerName_(std::move(mixerLibrary))
{
}

SdlAudioEngine::SdlAudioEngine() : files_(FileUtils::instance()), mixerName_(MixerLibrary::kDefaultName)
{
}

SdlAudioEngine::~SdlAudioEngine()
{
    if (device_ != Device::Open)
        return;
    // Channels must be halted before their chunks are freed.
    mix_->Mix_HaltChannel(-1);
    mix_->Mix_HaltMusic();
    if (music_)
        mix_->Mix_FreeMusic(music_);
    for (auto& [name, chunk] : chunks_)
        mix_->Mix_FreeChunk(chunk);
    mix_->Mix_CloseAudio();
    mix_->Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceTaken = false;
}

bool SdlAudioEngine::openDevice()
{
    if (device_ != Device::Closed)
        return device_ == Device::Open;
    device_ = Device::Failed; // until everything below succeeds; also makes the log say it once
    if (deviceTaken) {
        log("Another audio engine holds the audio device, so this one stays silent.");
        return false;
    }
    // The mixer is loaded only now, when the first sound is asked for (it logs why it cannot be).
    mix_ = MixerLibrary::load(mixerName_);
    if (!mix_)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("No audio device (%s), so the game plays silently.", SDL_GetError());
        return false;
    }
    if ((mix_->Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        log("The OGG decoder is missing (%s); OGG sounds will not load.", Mix_GetError());
    if (mix_->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Cannot open the audio device (%s), so the game plays silently.", Mix_GetError());
        mix_->Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int channels = mix_->Mix_AllocateChannels(kChannels);
    channelIds_.assign(static_cast<size_t>(channels), 0);
    channelLoops_.assign(static_cast<size_t>(channels), false);
    // Volumes may have been set before the device existed.
    mix_->Mix_VolumeMusic(mixVolume(musicVolume_));
    mix_->Mix_Volume(-1, mixVolume(effectsVolume_));
    deviceTaken = true;
    device_ = Device::Open;
    return true;
}

bool SdlAudioEngine::checkFile(const std::string& path, const char* what) const
{
    if (path.empty()) {
        log("Cannot play %s without a path.", what);
        return false;
    }
    if (!files_.isFileExist(path)) {
        log("Cannot find the %s \"%s\".", what, path.c_str());
        return false;
    }
    return true;
}

// ---- music -------------------------------------------------------------------------

bool SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    if (!checkFile(path, "music"))
        return false;
    if (openDevice()) {
        _Mix_Music* music = music_;
        if (!music || path != musicPath_) {
            // Load before dropping the current piece, so a bad file leaves the music as it was.
            const std::string fullPath = files_.fullPathForFilename(path);
            if (!isOggFile(fullPath)) {
                log("Cannot load the music \"%s\": it is not an Ogg file.", path.c_str());
                return false;
            }
            music = mix_->Mix_LoadMUS(fullPath.c_str());
            if (!music) {
                log("Cannot load the music \"%s\": %s.", path.c_str(), Mix_GetError());
                return false;
            }
            mix_->Mix_HaltMusic();
            if (music_)
                mix_->Mix_FreeMusic(music_);
            music_ = music;
        }
        if (mix_->Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            log("Cannot play the music \"%s\": %s.", path.c_str(), Mix_GetError());
            musicPath_ = path;
            musicPlaying_ = false;
            musicPaused_ = false;
            return false;
        }
    }
    musicPath_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
    return true;
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData)
{
    if (device_ == Device::Open) {
        mix_->Mix_HaltMusic();
        if (releaseData && music_) {
            mix_->Mix_FreeMusic(music_);
            music_ = nullptr;
        }
    }
    musicPlaying_ = false;
    musicPaused_ = false;
    if (releaseData)
        musicPath_.clear();
}

void SdlAudioEngine::pauseBackgroundMusic()
{
    if (!musicPlaying_ || musicPaused_)
        return;
    if (device_ == Device::Open)
        mix_->Mix_PauseMusic();
    musicPaused_ = true;
}

void SdlAudioEngine::resumeBackgroundMusic()
{
    if (!musicPaused_)
        return;
    if (device_ == Device::Open)
        mix_->Mix_ResumeMusic();
    musicPaused_ = false;
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const
{
    if (!musicPlaying_ || musicPaused_)
        return false;
    // A piece that does not loop ends by itself; silently "playing" music never does.
    return device_ != Device::Open || mix_->Mix_PlayingMusic() != 0;
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume)
{
    musicVolume_ = clampVolume(volume, musicVolume_);
    if (device_ == Device::Open)
        mix_->Mix_VolumeMusic(mixVolume(musicVolume_));
}

// ---- effects -----------------------------------------------------------------------

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& path)
{
    auto it = chunks_.find(path);
    if (it != chunks_.end())
        return it->second;
    // The file is opened and closed here: on some damaged files SDL_mixer returns without closing a
    // stream it was asked to close.
    const std::string fullPath = files_.fullPathForFilename(path);
    if (!isOggFile(fullPath)) {
        log("Cannot load the effect \"%s\": it is not an Ogg file.", path.c_str());
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    Mix_Chunk* chunk = file ? mix_->Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file)
        SDL_RWclose(file);
    if (!chunk) {
        log("Cannot load the effect \"%s\": %s.", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

unsigned SdlAudioEngine::takeId()
{
    unsigned id = nextId_++;
    if (nextId_ == 0)
        nextId_ = 1;
    return id;
}

int SdlAudioEngine::channelOf(unsigned id) const
{
    if (id == 0)
        return -1;
    for (size_t ch = 0; ch < channelIds_.size(); ++ch)
        if (channelIds_[ch] == id)
            return static_cast<int>(ch);
    return -1;
}

bool SdlAudioEngine::preloadEffect(const std::string& path)
{
    if (!checkFile(path, "effect"))
        return false;
    if (!openDevice())
        return true;
    return chunkFor(path) != nullptr;
}

void SdlAudioEngine::unloadEffect(const std::string& path)
{
    for (auto it = silentLoops_.begin(); it != silentLoops_.end();)
        it = it->second.path == path ? silentLoops_.erase(it) : std::next(it);
    auto it = chunks_.find(path);
    if (it == chunks_.end())
        return;
    for (size_t ch = 0; ch < channelIds_.size(); ++ch) {
        if (mix_->Mix_GetChunk(static_cast<int>(ch)) == it->second) {
            mix_->Mix_HaltChannel(static_cast<int>(ch));
            channelIds_[ch] = 0;
        }
    }
    mix_->Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

unsigned SdlAudioEngine::playEffect(const std::string& path, bool loop)
{
    if (!checkFile(path, "effect"))
        return 0;
    if (!openDevice()) {
        // Silent: a one-shot effect is over at once; a loop lasts until it is stopped.
        unsigned id = takeId();
        if (loop)
            silentLoops_[id] = SilentLoop{path, false};
        return id;
    }
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk)
        return 0;
    int ch = mix_->Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel is busy: cut the oldest one-shot effect rather than drop the new one.
        int oldest = -1;
        for (size_t c = 0; c < channelIds_.size(); ++c)
            if (!channelLoops_[c] && (oldest < 0 || channelIds_[c] < channelIds_[static_cast<size_t>(oldest)]))
                oldest = static_cast<int>(c);
        if (oldest >= 0) {
            mix_->Mix_HaltChannel(oldest);
            ch = mix_->Mix_PlayChannel(oldest, chunk, loop ? -1 : 0);
        }
    }
    if (ch < 0) {
        log("Cannot play the effect \"%s\": %s.", path.c_str(), Mix_GetError());
        return 0;
    }
    unsigned id = takeId();
    channelIds_[static_cast<size_t>(ch)] = id;
    channelLoops_[static_cast<size_t>(ch)] = loop;
    return id;
}

void SdlAudioEngine::stopEffect(unsigned id)
{
    silentLoops_.erase(id);
    int ch = channelOf(id);
    if (ch < 0)
        return;
    mix_->Mix_HaltChannel(ch);
    channelIds_[static_cast<size_t>(ch)] = 0;
    channelLoops_[static_cast<size_t>(ch)] = false;
}

bool SdlAudioEngine::isEffectPlaying(unsigned id) const
{
    if (auto it = silentLoops_.find(id); it != silentLoops_.end())
        return !it->second.paused;
    int ch = channelOf(id);
    // The id stays on its channel after the sound ends, so ask the mixer too.
    return ch >= 0 && mix_->Mix_Playing(ch) != 0 && mix_->Mix_Paused(ch) == 0;
}

void SdlAudioEngine::pauseAllEffects()
{
    for (auto& [id, loop] : silentLoops_)
        loop.paused = true;
    if (device_ == Device::Open)
        mix_->Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects()
{
    for (auto& [id, loop] : silentLoops_)
        loop.paused = false;
    if (device_ == Device::Open)
        mix_->Mix_Resume(-1);
}

void SdlAudioEngine::stopAllEffects()
{
    silentLoops_.clear();
    if (device_ == Device::Open)
        mix_->Mix_HaltChannel(-1);
    channelIds_.assign(channelIds_.size(), 0);
    channelLoops_.assign(channelLoops_.size(), false);
}

void SdlAudioEngine::setEffectsVolume(float volume)
{
    effectsVolume_ = clampVolume(volume, effectsVolume_);
    if (device_ == Device::Open)
        mix_->Mix_Volume(-1, mixVolume(effectsVolume_));
}

} // namespace zen
