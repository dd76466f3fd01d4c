// libFuzzer target: the bytes of a skeletal animation file, registered with the skeleton cache (which
// loads the sheets it names), made into an armature and played: every movement for a few frames of
// different lengths, drawn, then unregistered. A file whose armature name ships lies where the
// shipped one does (shadowing it), so its sheets are the real ones.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Json.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/SkeletonCache.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/SkeletonPlayer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::map<std::string, std::string> skeletonFolders; // "<armature>.ExportJson" → its folder

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zrfuzz::quietEngine();
    zrfuzz::useScratchOverAssets();
    skeletonFolders = zrfuzz::shippedFolders(".ExportJson");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = zrfuzz::bytesOf(data, size);
    zen::Json root;
    std::string armature = "fuzz";
    if (zen::parseJson(bytes, root) && root.is_object())
        armature = zen::jsonGetString(root, "name", armature);
    auto shipped = skeletonFolders.find(armature + ".ExportJson");
    const std::string path = shipped != skeletonFolders.end() ? shipped->second + shipped->first
                                                              : "skeletons/fuzz.ExportJson";
    const zrfuzz::Scratch& scratch = zrfuzz::Scratch::instance();
    scratch.clear();
    scratch.write(path, bytes);

    zen::SkeletonCache& cache = zen::SkeletonCache::instance();
    if (cache.addFileInfo(path)) {
        zrfuzz::check(cache.isRegistered(path));
        if (zen::SkeletonNode* node = zen::SkeletonNode::create(armature)) {
            zen::NullRenderer renderer;
            node->setPosition(320.f, 480.f);
            zen::SkeletonPlayer* player = node->getAnimation();
            for (int i = 0; i < player->getMovementCount() && i < 16; ++i) {
                zrfuzz::check(player->playWithIndex(i));
                for (float dt : {0.f, 1.f / 60, 0.25f, 1.f / 60, 5.f}) {
                    node->update(dt);
                    const float progress = player->getProgress();
                    zrfuzz::check(!(progress < 0.f) && !(progress > 1.f));
                }
                node->visit(renderer, zen::AffineTransform::identity());
            }
            player->playWithIndex(player->getMovementCount());
            player->stop();
        }
        cache.removeFileInfo(path);
        zrfuzz::check(!cache.isRegistered(path));
    }
    zen::AutoreleasePool::instance().drain();
    if (zen::TextureCache::instance().size() > 64)
        zen::TextureCache::instance().removeAllTextures();
    return 0;
}
