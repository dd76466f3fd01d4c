#pragma once
// One picture showing every sprite frame and picture of an asset tree, each with its name under it, for
// reviewing the art at a glance.

#include <string>

namespace assetgen {

class ContactSheet {
public:
    /// Draws the contact sheet of the tree at assetsDir into out (PNG). Only names containing filter are
    /// shown when it is not empty; cell is the width of a cell in pixels. False with a reason in error.
    static bool make(const std::string& assetsDir, const std::string& out, const std::string& filter,
                     std::string& error, int cell = 150);
    /// Orders names so that embedded numbers compare by value ("actor_2" before "actor_10").
    static bool naturalLess(const std::string& a, const std::string& b);
};

} // namespace assetgen
