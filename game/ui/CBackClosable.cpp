#include "game/ui/CBackClosable.h"

#include <algorithm>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/ui/CModalLayer.h"
#include "game/ui/CMsgBox.h"

namespace {

/// True for every kind of pop-up: modal layers, message boxes and the closable ones.
bool isPopUp(zen::Node* node)
{
    return dynamic_cast<CModalLayer*>(node) || dynamic_cast<CMsgBox*>(node) || dynamic_cast<CBackClosable*>(node);
}

/// Walks `node`'s visible subtree in drawing order; `found` ends as the last pop-up drawn.
void walk(zen::Node* node, zen::Node*& found)
{
    if (!node || !node->isVisible())
        return;
    // Drawing order is (z, arrival); children are kept in arrival order or already sorted, so a
    // stable sort by z alone reproduces it without touching the node.
    std::vector<zen::Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const zen::Node* a, const zen::Node* b) { return a->getZOrder() < b->getZOrder(); });
    auto child = children.begin();
    for (; child != children.end() && (*child)->getZOrder() < 0; ++child)
        walk(*child, found);
    if (isPopUp(node))
        found = node;
    for (; child != children.end(); ++child)
        walk(*child, found);
}

} // namespace

CBackClosable* CBackClosable::topmost(zen::Node* root)
{
    if (!root)
        root = zen::Director::getInstance()->getRunningScene();
    // Only the pop-up on top counts: a pause menu or a bare input blocker above a closable
    // pop-up keeps the key for the screen, as before.
    zen::Node* found = nullptr;
    walk(root, found);
    return dynamic_cast<CBackClosable*>(found);
}

bool CBackClosable::takeBackKey()
{
    CBackClosable* popUp = topmost();
    if (!popUp)
        return false;
    // Closing removes the pop-up from the scene, which may hold its last reference.
    zen::RefPtr<zen::Ref> keep(dynamic_cast<zen::Ref*>(popUp));
    popUp->closeByBackKey();
    return true;
}

bool CBackClosable::pressButton(zen::MenuItem* button)
{
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    zen::RefPtr<zen::MenuItem> keep(button);
    button->activate();
    return true;
}
