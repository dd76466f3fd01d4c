#pragma once
// The endless vertical backdrop of a run: four pictures that scroll down with the hero.

#include "engine/scene/Node.h"

#include <string>

namespace zen {
class Sprite;
}

/// Four stacked backdrop pictures (alternating _1, _2 of one of two sets) over the visible
/// rectangle; each frame they move down by the hero's scroll delta, on whole units, and a
/// picture that has left the bottom of the screen goes back on top of the one before it.
/// Opacity cascades to the pictures.
class CBackground : public zen::Node {
public:
    /// Number of pictures in the stack.
    static constexpr int kPictureCount = 4;

    /// The picture set (1 or 2) a backdrop built now would draw, found without drawing it.
    static int predictPictureSet();
    /// The file of picture i (0 to 3) of the picture set `set`.
    static std::string pictureName(int set, int i);

    /// Builds the backdrop. Autoreleased; null when a picture is missing.
    static CBackground* create();
    /// Draws the picture set and stacks the four pictures from the visible bottom up.
    bool init() override;

    /// Scrolls every picture down by `d` design units (positions rounded up to whole units).
    void moveVertical(float d);

    /// Picture i (0 to 3), or null.
    zen::Sprite* getPicture(int i) const;
    /// The picture set in use: 1 or 2.
    int getPictureSet() const { return m_nPictureSet; }

    /// Use create(); public for the engine's two-phase construction.
    CBackground() = default;

private:
    zen::Sprite* m_aPictures[kPictureCount] = {}; ///< the four pictures, children of this node
    int m_nPictureSet = 1;                        ///< "background%d_…" set, 1 or 2
};
