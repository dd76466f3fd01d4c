#pragma once
// The pictures that show a hero in the menus, chosen from a hero number that may come from a
// stored archive.

#include <string>

#include "game/data/GameEnums.h"

/// Pictures of each hero in the menu screens.
class CActorPictures {
public:
    /// `actor` when it names a hero, else the first hero (a damaged archive must not pick a picture
    /// outside the tables).
    static ActorType valid(int actor);
    /// The body picture "entrance/actor%d.webp" of the hero (checked with valid()).
    static std::string body(int actor);
    /// The name picture (frame) of the hero (checked with valid()).
    static const char* name(int actor);
    /// The icon picture (frame) of the hero (checked with valid()).
    static const char* icon(int actor);
};
