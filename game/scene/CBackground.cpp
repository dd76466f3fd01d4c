#include "game/scene/CBackground.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/CDisplay.h"
#include "game/data/GameRandom.h"

CBackground* CBackground::create()
{
    return zen::createObject<CBackground>();
}

int CBackground::predictPictureSet()
{
    return static_cast<int>(peekFirstDrawAfterTimeSeed() % 2) + 1;
}

std::string CBackground::pictureName(int set, int i)
{
    char name[64];
    std::snprintf(name, sizeof name, "game/background/background%d_%d.webp", set, i % 2 + 1);
    return name;
}

bool CBackground::init()
{
    if (!zen::Node::init())
        return false;
    zen::Director* director = zen::Director::getInstance();
    setContentSize(director->getVisibleSize());
    setCascadeOpacityEnabled(true);

    // predictPictureSet() repeats this draw: the two change together.
    seedRandomWithTime();
    m_nPictureSet = static_cast<int>(lrand48() % 2) + 1;

    for (int i = 0; i < kPictureCount; ++i) {
        zen::Sprite* picture = zen::Sprite::create(pictureName(m_nPictureSet, i));
        if (!picture) {
            zen::log("A backdrop picture is missing.");
            return false;
        }
        picture->setAnchorPoint({0.5f, 0.f});
        picture->setPosition(CDisplay::cx, static_cast<float>(i) * picture->getContentSize().height);
        addChild(picture);
        m_aPictures[i] = picture;
    }
    return true;
}

void CBackground::moveVertical(float d)
{
    for (int j = 0; j < kPictureCount; ++j) {
        zen::Sprite* picture = m_aPictures[j];
        // The picture before it cyclically; for j = 0 that is the last one, not yet moved this frame.
        zen::Sprite* previous = m_aPictures[(j + kPictureCount - 1) % kPictureCount];
        const float y = picture->getPositionY();
        const float top = y + picture->getContentSize().height;
        float newY;
        // A picture before it that has already moved this frame (every one but the last) is
        // where it belongs: taking d off again would lay this picture d units over it, a seam
        // that grows with the speed (plain to see during a sprint).
        const float previousShift = j == 0 ? d : 0.f;
        if (top < CDisplay::bottom)
            newY = std::ceil(previous->getPositionY() + previous->getContentSize().height - previousShift);
        else
            newY = std::ceil(y - d);
        picture->setPositionY(newY);
    }
}

zen::Sprite* CBackground::getPicture(int i) const
{
    return i >= 0 && i < kPictureCount ? m_aPictures[i] : nullptr;
}
