#pragma once
// A picture menu item built from picture files or sprite frames.

#include "engine/scene/MenuItemSprite.h"

#include <string>

namespace zen {

/// MenuItemSprite whose pictures are sprites of picture files or of cached sprite frames.
/// An empty name means "no such picture"; a name that cannot be read makes creation fail.
class MenuItemImage : public MenuItemSprite {
public:
    /// Pictures from files (`selected` and `disabled` may be "").
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 Ref* target, SelCallFuncO selector);
    template <class T>
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 T* target, void (T::*m)(Ref*))
    {
        return create(normal, selected, disabled, target, toSelCallFuncO(m));
    }
    /// Pictures from sprite frames of the loaded sheets (`selected` and `disabled` may be "").
    static MenuItemImage* createWithFrameNames(const std::string& normal, const std::string& selected,
                                               const std::string& disabled, Ref* target, SelCallFuncO selector);
    template <class T>
    static MenuItemImage* createWithFrameNames(const std::string& normal, const std::string& selected,
                                               const std::string& disabled, T* target, void (T::*m)(Ref*))
    {
        return createWithFrameNames(normal, selected, disabled, target, toSelCallFuncO(m));
    }

protected:
    MenuItemImage() = default;

private:
    static MenuItemImage* build(Node* normal, Node* selected, Node* disabled, bool ok, Ref* target,
                                SelCallFuncO selector);
};

} // namespace zen
