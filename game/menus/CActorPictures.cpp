/*
 * Turns a hero number into the body, name and icon pictures of the menus; each lookup goes through
 * valid() first, so a bad number shows the first hero.
 */
#include "game/menus/CActorPictures.h"

#include <cstdio>

namespace {

constexpr const char* kNames[ACTOR_COUNT] = {"manName.png", "womanName.png", "womanName2.png"};
constexpr const char* kIcons[ACTOR_COUNT] = {"icon_man.png", "icon_woman.png", "icon_woman2.png"};

} // namespace

ActorType CActorPictures::valid(int actor)
{
    return actor >= 0 && actor < ACTOR_COUNT ? static_cast<ActorType>(actor) : ACTOR_MAN;
}

std::string CActorPictures::body(int actor)
{
    char file[48];
    // File numbers start at 1: hero 0 gives entrance/actor1.webp, and so does -1.
    std::snprintf(file, sizeof file, "entrance/actor%d.webp", static_cast<int>(valid(actor)) + 1);
    return file;
}

const char* CActorPictures::name(int actor)
{
    return kNames[valid(actor)];
}

const char* CActorPictures::icon(int actor)
{
    return kIcons[valid(actor)];
}
