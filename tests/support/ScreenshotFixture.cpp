/*
 * Helpers that do not depend on the fixture's base class, kept out of the template: they save a
 * frame, look up a pixel under a node, filter the log and walk a node tree for untranslated
 * labels. The template in the header passes in its renderer, log and running scene.
 */
#include "tests/support/ScreenshotFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>

#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Node.h"

namespace zrtest {

zen::Image saveScreenshot(zen::SdlRenderer& renderer, const std::string& name)
{
    zen::Image image;
    EXPECT_TRUE(renderer.readPixels(image)) << name;
    const std::filesystem::path dir = std::filesystem::path(ZR_BINARY_DIR) / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    writePng((dir / (name + ".png")).string(), image);
    return image;
}

zen::Color4B pixelUnder(const zen::Image& image, const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    // For a node of 200 by 50, fractions (0.5, 0.92) give the local point (100, 46). World space
    // is in design units, so a second conversion leads to picture pixels.
    const zen::Vec2 at = node->convertToWorldSpace({fx * s.width, fy * s.height});
    const zen::Vec2 px = zen::Director::getInstance()->convertDesignToFrame(at);
    return image.pixel(static_cast<int>(px.x), static_cast<int>(px.y));
}

std::vector<std::string> missingPictureLines(const std::vector<std::string>& logs)
{
    std::vector<std::string> out;
    std::copy_if(logs.begin(), logs.end(), std::back_inserter(out), [](const std::string& line) {
        // Leaving off the first letter lets one case-sensitive search match both "Cannot" and
        // "cannot".
        return line.find("no sprite frame") != std::string::npos || line.find("annot") != std::string::npos ||
               line.find("missing") != std::string::npos;
    });
    return out;
}

// A text that is still its translation key has an underscore; no shown text has one.
void expectTextsTranslated(zen::Node* root, const std::string& shot)
{
    std::function<void(zen::Node*)> walk = [&](zen::Node* node) {
        // A hidden label is not checked itself, but its children are still walked.
        if (auto* label = dynamic_cast<zen::LabelTrueType*>(node); label && node->isVisible()) {
            EXPECT_EQ(label->getString().find('_'), std::string::npos) << shot << ": " << label->getString();
        }
        for (zen::Node* child : node->getChildren())
            walk(child);
    };
    walk(root);
}

} // namespace zrtest
