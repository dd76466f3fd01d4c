/*
 * Creates cells with no index and a zero anchor, so a cell's position is its lower left corner.
 */
#include "engine/scene/TableViewCell.h"

namespace zen {

TableViewCell* TableViewCell::create()
{
    TableViewCell* c = new TableViewCell();
    if (c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

bool TableViewCell::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2{});
    index_ = kNoIndex;
    return true;
}

} // namespace zen
