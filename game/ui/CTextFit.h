#pragma once
// Keeps a text inside the panel it belongs to.

namespace zen {
class Node;
} // namespace zen

/// Shrinks texts (TTF or bitmap-font labels, or any node with a content size) that would run
/// past their room. Texts that fit keep their scale; nothing is ever enlarged.
class CTextFit {
public:
    /// Scales `text` down, keeping its proportions, until its width is at most `maxWidth` and its
    /// height at most `maxHeight` (design units; 0 or less: no limit). Returns the scale set.
    static float shrinkToFit(zen::Node* text, float maxWidth, float maxHeight = 0.f);
};
