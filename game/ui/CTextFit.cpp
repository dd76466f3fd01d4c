#include "game/ui/CTextFit.h"

#include <algorithm>

#include "engine/scene/Node.h"

float CTextFit::shrinkToFit(zen::Node* text, float maxWidth, float maxHeight)
{
    if (!text)
        return 1.f;
    const zen::Size size = text->getContentSize();
    // The label's own scale is its designed size; the fit only ever takes some of it away.
    const float designed = text->getScaleX();
    float scale = designed;
    if (maxWidth > 0.f && size.width * scale > maxWidth)
        scale = maxWidth / size.width;
    if (maxHeight > 0.f && size.height * scale > maxHeight)
        scale = maxHeight / size.height;
    scale = std::min(scale, designed);
    text->setScale(scale);
    return scale;
}
