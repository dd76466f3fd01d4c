/*
 * Builds a root node that takes its size from the director when init() runs; create() deletes the
 * half-made scene if that fails.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace zen {

Scene::Scene()
{
    ignoreAnchor_ = true;
    anchor_ = Vec2{0.5f, 0.5f};
}

Scene* Scene::create()
{
    Scene* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init()
{
    if (!Node::init())
        return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace zen
