#pragma once
// A menu item showing a label (or any node), greyed while disabled.

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

namespace zen {

/// A menu item around a label node. The label sits at the item's origin with anchor (0, 0) and
/// gives the item its size; while the item is disabled the label shows the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    /// An item around `label`; null without a label.
    static MenuItemLabel* create(Node* label, Ref* target, SelCallFuncO selector);
    template <class T>
    static MenuItemLabel* create(Node* label, T* target, void (T::*m)(Ref*))
    {
        return create(label, target, toSelCallFuncO(m));
    }
    bool initWithLabel(Node* label, Ref* target, SelCallFuncO selector);

    /// The label node.
    Node* getLabel() const { return label_.get(); }
    /// Colour of the label while disabled (default grey 126, 126, 126).
    void setDisabledColor(const Color3B& c);
    const Color3B& getDisabledColor() const { return disabledColor_; }

    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;

private:
    RefPtr<Node> label_;
    Color3B enabledColor_;
    Color3B disabledColor_{126, 126, 126};
};

} // namespace zen
