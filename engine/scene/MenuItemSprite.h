#pragma once
// A menu item that shows one of three pictures: normal, pressed, disabled.

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

namespace zen {

/// A menu item made of nodes (usually sprites): the normal picture, an optional pressed picture
/// and an optional disabled picture. Exactly one is visible: the pressed one while pressed, the
/// disabled one while disabled, the normal one otherwise (also when the other is missing). The
/// pictures sit at the item's origin with anchor (0, 0); the item takes the normal picture's size.
class MenuItemSprite : public MenuItem {
public:
    /// An item of the given pictures (`selected` and `disabled` may be null); null without a
    /// normal picture.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target, SelCallFuncO selector);
    template <class T>
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, T* target, void (T::*m)(Ref*))
    {
        return create(normal, selected, disabled, target, toSelCallFuncO(m));
    }
    /// Same with no disabled picture.
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SelCallFuncO selector)
    {
        return create(normal, selected, nullptr, target, selector);
    }

    bool initWithImages(Node* normal, Node* selected, Node* disabled, Ref* target, SelCallFuncO selector);

    /// The normal picture; replacing it changes the item's size.
    Node* getNormalImage() const { return normal_.get(); }
    void setNormalImage(Node* image);
    /// The pressed picture, or null.
    Node* getSelectedImage() const { return selectedImage_.get(); }
    void setSelectedImage(Node* image);
    /// The disabled picture, or null.
    Node* getDisabledImage() const { return disabledImage_.get(); }
    void setDisabledImage(Node* image);

    void select() override;
    void unselect() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    /// Shows the one picture that fits the state.
    void updateImages();

private:
    void replace(RefPtr<Node>& slot, Node* image);

    RefPtr<Node> normal_;
    RefPtr<Node> selectedImage_;
    RefPtr<Node> disabledImage_;
};

} // namespace zen
